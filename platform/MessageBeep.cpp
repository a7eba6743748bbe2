#include "MessageBeep.h"

#include "PlatformObserver.h"

#include <QApplication>

#include <canberra.h>
#include <dlfcn.h>

#include <memory>

namespace {

// The sound theme's alert event; the theme lookup falls back to "bell" where a theme lacks it.
constexpr const char *kAlertEventId = "bell-window-system";
constexpr const char *kAlertDescription = "Board solved";
// No beep is ever cancelled, so they can all share one play id.
constexpr uint32_t kAlertPlayId = 0;
// The library is opened at the first beep rather than linked: linked, the dynamic loader resolved
// it and the six libraries it brings at every start, for a sound first played at the first win.
constexpr const char *kCanberraLibrary = "libcanberra.so.0";

// The four calls the beep makes, looked up once in the opened library.
struct Canberra
{
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
};

const Canberra *canberra()
{
    static const std::unique_ptr<const Canberra> calls = []() -> std::unique_ptr<const Canberra> {
        // Kept open until the program ends: the context below lives as long.
        void *library = dlopen(kCanberraLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        auto found = std::make_unique<Canberra>();
        found->create = reinterpret_cast<decltype(&ca_context_create)>(dlsym(library, "ca_context_create"));
        found->destroy = reinterpret_cast<decltype(&ca_context_destroy)>(dlsym(library, "ca_context_destroy"));
        found->changeProps =
            reinterpret_cast<decltype(&ca_context_change_props)>(dlsym(library, "ca_context_change_props"));
        found->play = reinterpret_cast<decltype(&ca_context_play)>(dlsym(library, "ca_context_play"));
        if (!found->create || !found->destroy || !found->changeProps || !found->play)
            return nullptr;
        return found;
    }();
    return calls.get();
}

struct ContextDeleter
{
    void operator()(ca_context *context) const { canberra()->destroy(context); }
};
using SoundContext = std::unique_ptr<ca_context, ContextDeleter>;

// One connection to the sound server for the whole run: made at the first beep, so a game that
// is never won never talks to it, and closed when the program ends.
ca_context *soundContext()
{
    static const SoundContext context = [] {
        const Canberra *calls = canberra();
        ca_context *made = nullptr;
        if (!calls || calls->create(&made) != CA_SUCCESS)
            return SoundContext();
        // The sound server shows and mixes the game's sounds under its own name and desktop entry.
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        if (!name.isEmpty())
            calls->changeProps(made, CA_PROP_APPLICATION_NAME, name.constData(), nullptr);
        const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
        if (!id.isEmpty())
            calls->changeProps(made, CA_PROP_APPLICATION_ID, id.constData(), nullptr);
        return SoundContext(made);
    }();
    return context.get();
}

bool playAlertSound()
{
    ca_context *context = soundContext();
    if (!context)
        return false;
    return canberra()->play(context, kAlertPlayId,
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
    // With no sound server, no sound library or no theme sound, the display's own bell is what is left.
    if (!playAlertSound())
        QApplication::beep();
}
