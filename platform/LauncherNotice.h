#pragma once

// The menu launcher's word for the player, when it could not give the game the folder that keeps
// its high scores: the environment's KELVANE_LAUNCHER_NOTICE (and its _DETAIL line), shown in the
// error box before the main window opens. Both variables are dropped from the environment, so the
// programs the game starts (the link opener) do not inherit them. A long text is shown in part, and
// whole in the box's scrolling details, so the box stays within the screen.
void showLauncherNotice();
