#include "MessageBeep.h"

#include "PlatformObserver.h"

#include <QApplication>

#include <canberra.h>

#include <memory>

namespace {

// The sound theme's alert event; the theme lookup falls back to "bell" where a theme lacks it.
constexpr const char *kAlertEventId = "bell-window-system";
constexpr const char *kAlertDescription = "Board solved";
// No beep is ever cancelled, so they can all share one play id.
constexpr uint32_t kAlertPlayId = 0;

struct ContextDeleter
{
    void operator()(ca_context *context) const { ca_context_destroy(context); }
};
using SoundContext = std::unique_ptr<ca_context, ContextDeleter>;

// One connection to the sound server for the whole run: made at the first beep, so a game that
// is never won never talks to it, and closed when the program ends.
ca_context *soundContext()
{
    static const SoundContext context = [] {
        ca_context *made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS)
            return SoundContext();
        // The sound server shows and mixes the game's sounds under its own name and desktop entry.
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        if (!name.isEmpty())
            ca_context_change_props(made, CA_PROP_APPLICATION_NAME, name.constData(), nullptr);
        const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
        if (!id.isEmpty())
            ca_context_change_props(made, CA_PROP_APPLICATION_ID, id.constData(), nullptr);
        return SoundContext(made);
    }();
    return context.get();
}

bool playAlertSound()
{
    ca_context *context = soundContext();
    if (!context)
        return false;
    return ca_context_play(context, kAlertPlayId,
                           CA_PROP_EVENT_ID, kAlertEventId,
                           CA_PROP_EVENT_DESCRIPTION, kAlertDescription,
                           nullptr) == CA_SUCCESS;
}

} // namespace

void MessageBeep()
{
    if (PlatformObserver *observer = platformObserver()) {
        observer->beeped();
        return;
    }
    // With no sound server, or no theme sound, the display's own bell is what is left.
    if (!playAlertSound())
        QApplication::beep();
}
