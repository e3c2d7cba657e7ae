#include "access/login_view_model.h"

#include "access/access_control.h"

namespace ortavel {

std::string LevelNeededText(UserLevel level)
{
    return "Questa voce richiede un utente di livello " + std::string(UserLevelText(level)) + ".";
}

bool LoginViewModel::LogIn()
{
    const LoginOutcome outcome = access_.Login(userName_, pin_);
    pin_.clear();
    if (!outcome.Accepted) {
        message_ = outcome.Text;
        return false;
    }
    // A user of too low a level is in, which the status bar shows; the entry still waits for
    // one of the level it needs.
    if (needed_ && access_.Current()->Level < *needed_) {
        message_ = LevelNeededText(*needed_);
        return false;
    }
    message_.clear();
    return true;
}

bool LoginViewModel::Type(std::string_view component, std::string_view text)
{
    if (component == kLoginUserComponent) {
        userName_ = text;
    } else if (component == kLoginPinComponent) {
        pin_ = text;
    } else {
        return false;
    }
    return true;
}

PressOutcome LoginViewModel::Press(std::string_view button)
{
    if (button != kLoginButton) {
        return PressOutcome::NoSuchButton;
    }
    return LogIn() ? PressOutcome::Confirms : PressOutcome::Done;
}

std::vector<ViewField> LoginViewModel::Fields() const
{
    return {{std::string(kLoginUserComponent), userName_},
            {std::string(kLoginPinComponent), std::string(pin_.size(), '*')},
            {"Messaggio", message_}};
}

}  // namespace ortavel
