// "Accedi": a user's name and PIN. Opened from the menu to change user, or by an entry that
// needs a higher level than the one logged in, in which case it says which level and closes
// only once a user of that level is in. A refusal stays in the view, so the operator reads
// why and tries again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "access/user_level.h"
#include "operator/ui_port.h"

namespace ortavel {

class AccessControl;

inline constexpr std::string_view kLoginCaption = "Accedi";
inline constexpr std::string_view kLoginUserComponent = "Utente";
inline constexpr std::string_view kLoginPinComponent = "PIN";
inline constexpr std::string_view kLoginButton = "Accedi";

// "Questa voce richiede un utente di livello tecnico."
std::string LevelNeededText(UserLevel level);

class LoginViewModel : public LiveView {
public:
    // Without a level, any user's login closes the view.
    LoginViewModel(AccessControl& access, std::optional<UserLevel> needed)
        : access_(access), needed_(needed)
    {
    }

    std::optional<UserLevel> Needed() const { return needed_; }
    const std::string& UserName() const { return userName_; }
    const std::string& Pin() const { return pin_; }
    // Why the last try did not close the view; empty before the first.
    const std::string& Message() const { return message_; }
    // Tries the name and PIN: true when the view closes. The PIN is cleared either way, so
    // that it does not stay on the screen.
    bool LogIn();

    std::string Caption() const override { return std::string(kLoginCaption); }
    bool Type(std::string_view component, std::string_view text) override;
    PressOutcome Press(std::string_view button) override;
    // The PIN shows as one "*" per digit.
    std::vector<ViewField> Fields() const override;

private:
    AccessControl& access_;
    std::optional<UserLevel> needed_;
    std::string userName_;
    std::string pin_;
    std::string message_;
};

}  // namespace ortavel
