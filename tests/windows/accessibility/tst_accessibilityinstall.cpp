#include "accessibility/Accessibility.h"
#include "accessibility/TextCardAccessible.h"
#include "accessibility/WindowAccessible.h"
#include "controls/ClickableLabel.h"
#include "controls/Picture.h"
#include "controls/StringGrid.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

namespace {

// Each kind of thing we show screen readers in a way of our own.
enum class Kind { KeyboardPicture, Link, Table, TextCard, Window };

// Built as the windows build it, marks included, but outside any window.
std::unique_ptr<QWidget> build(Kind kind)
{
    switch (kind) {
    case Kind::KeyboardPicture: {
        auto picture = std::make_unique<Picture>();
        picture->setFocusPolicy(Qt::TabFocus);
        return picture;
    }
    case Kind::Link: {
        auto link = std::make_unique<ClickableLabel>(QStringLiteral("kelvane@example.org"));
        link->setLinkTarget(QStringLiteral("mailto:kelvane@example.org"));
        return link;
    }
    case Kind::Table:
        return std::make_unique<StringGrid>(2, 3);
    case Kind::TextCard: {
        auto card = std::make_unique<QPlainTextEdit>(QStringLiteral("Fill every cell\nwith a ball."));
        readAsOneText(card.get());
        return card;
    }
    case Kind::Window: {
        auto window = std::make_unique<QWidget>();
        readAsDialog(window.get());
        return window;
    }
    }
    return nullptr;
}

QAccessible::Role roleOf(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->role() : QAccessible::NoRole;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

// Screen readers see our controls our way from one installation on, and from nothing else: building
// a control or marking it installs nothing by the way. The two steps run in this order.
class TestAccessibilityInstall : public QObject
{
    Q_OBJECT

private slots:
    void nothingButTheInstallationShowsThemOurWay_data() { kinds(); }
    void nothingButTheInstallationShowsThemOurWay();
    void theInstallationShowsEachOurWay_data() { kinds(); }
    void theInstallationShowsEachOurWay();

private:
    static void kinds();
};

void TestAccessibilityInstall::kinds()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::newRow("picture the keyboard reaches") << Kind::KeyboardPicture << QAccessible::Button;
    QTest::newRow("link") << Kind::Link << QAccessible::Link;
    QTest::newRow("high-score table") << Kind::Table << QAccessible::Table;
    QTest::newRow("rules card") << Kind::TextCard << QAccessible::StaticText;
    QTest::newRow("window read as a dialog") << Kind::Window << QAccessible::Dialog;
}

void TestAccessibilityInstall::nothingButTheInstallationShowsThemOurWay()
{
    QFETCH(Kind, kind);
    QFETCH(QAccessible::Role, role);
    const std::unique_ptr<QWidget> widget = build(kind);
    QVERIFY(roleOf(widget.get()) != role);
}

void TestAccessibilityInstall::theInstallationShowsEachOurWay()
{
    QFETCH(Kind, kind);
    QFETCH(QAccessible::Role, role);
    installAccessibility();
    const std::unique_ptr<QWidget> widget = build(kind);
    QCOMPARE(roleOf(widget.get()), role);
}

QTEST_MAIN(TestAccessibilityInstall)
#include "tst_accessibilityinstall.moc"
