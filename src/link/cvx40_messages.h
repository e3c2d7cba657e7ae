// The log texts of failed exchanges with the control unit. They are entries that run on into
// the next one: none ends with a line end.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace ortavel::link_messages {

using namespace ortavel::literals;

// "Il comando C non è andato a buon fine"
inline std::string NotCompleted(std::string_view subject)
{
    return "Il comando " + std::string(subject) + " non è andato a buon fine"_cp;
}

// "Il comando V non ha ricevuto una risposta corretta"
inline std::string NoCorrectReply(std::string_view subject)
{
    return "Il comando " + std::string(subject) + " non ha ricevuto una risposta corretta";
}

// "Il comando V non è stato trasmesso correttamente"
inline std::string NotTransmitted(std::string_view subject)
{
    return "Il comando " + std::string(subject) + " non è stato trasmesso correttamente"_cp;
}

// "Il comando di traccia grafica non è stato inviato correttamente"
inline std::string NotDelivered(std::string_view subject)
{
    return "Il comando " + std::string(subject) + " non è stato inviato correttamente"_cp;
}

}  // namespace ortavel::link_messages
