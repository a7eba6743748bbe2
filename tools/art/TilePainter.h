#pragma once

class QPainter;
class QRectF;

// The grey cell tile every board square sits on. It is drawn in proportion
// to the rectangle, so a big tile scaled down matches a small one.
void paintTile(QPainter &painter, const QRectF &rect);

// The flat face inside the tile's bevel. Whatever sits on a tile keeps its
// shadow in here, so the edges of full and empty tiles always match.
QRectF tileFace(const QRectF &rect);
