#pragma once
// Whether the player's system asks for less motion. In the browser: the page's
// prefers-reduced-motion. On the desktop: the environment switch GP_REDUCED_MOTION ("1" asks,
// "0" does not), else GTK's gtk-enable-animations in the user's or the system's GTK settings
// (GNOME writes its own switch there too when it is turned off).

#include <optional>
#include <string_view>

namespace engine {

class MotionSetting {
public:
    static bool SystemAsksForLessMotion();
    // The answer of one settings.ini text: false for gtk-enable-animations=false (or 0), true
    // for true (or 1), none when the file does not say.
    static std::optional<bool> AnimationsInGtkSettings(std::string_view text);
};

}  // namespace engine
