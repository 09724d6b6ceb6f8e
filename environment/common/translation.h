// The host's texts in the person's language: one call looks a text up in the "kevo" message
// catalogue, and a Message keeps a text's English beside it for the log.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

// Marks a text for the catalogue where it is only named (a table of texts), not yet looked up.
#define N_(text) text

namespace common {

inline constexpr const char* kTextDomain = "kevo";

// Takes the person's character set and language from the environment (LC_ALL, LC_CTYPE,
// LC_MESSAGES, LANG). Where the locale asked for is not installed on this machine, the host draws
// in UTF-8 ("C.UTF-8") instead of plain ASCII and keeps the language the locale names; the
// returned line says so, for the log.
std::optional<std::string> UsePersonsLocale();

// Binds the catalogue to its folder (share/locale/<language>/LC_MESSAGES/kevo.mo under it). The
// language is gettext's: LANGUAGE, LC_ALL, LC_MESSAGES, LANG; call it after setlocale.
void StartTranslations(const std::filesystem::path& locale_directory);

// The folder of the catalogues: share/locale under the running program's folder or the nearest
// folder above it that has one, so a build tree and an installed tree both find theirs.
std::filesystem::path LocaleDirectory();

// The one translation call: the English text in the person's language, the English itself where
// the catalogue has none.
const char* Translated(const char* english);
const char* Translated(const char* singular, const char* plural, unsigned long count);

// The language of the catalogue in use ("es"), empty while the texts are English.
std::string LanguageInUse();

// Why the catalogue of a language the person asked for, and that the host ships, is not in use
// (missing or damaged); nothing when it is, or when no shipped language was asked for.
std::optional<std::string> CatalogueProblem(const std::filesystem::path& locale_directory);

// A text for a person, in English and in the person's language. Its format's %s and %d (or %1$s,
// %2$d, ... where a translation reorders them) take the arguments in order; %% is a percent sign.
class Message {
  public:
    // A text the same in every language: a name, a value, another program's words.
    static Message Verbatim(std::string text);
    // An English text known only at run time that the catalogue holds (marked with N_ where it
    // is made).
    static Message Catalogued(std::string english);
    static Message Format(const char* format, std::vector<Message> arguments);
    static Message Plural(const char* singular, const char* plural, unsigned long count,
                          std::vector<Message> arguments);

    std::string English() const;
    std::string Shown() const;

  private:
    std::string Fill(const char* format, bool shown) const;
    const char* ShownFormat() const;

    enum class Kind { Verbatim, Format, Plural };
    Kind kind_ = Kind::Verbatim;
    std::string text_;   // the verbatim text, or the English format
    std::string plural_; // the English plural's format
    unsigned long count_ = 0;
    std::vector<Message> arguments_;
};

namespace detail {
inline Message Argument(const Message& message) {
    return message;
}
inline Message Argument(std::string text) {
    return Message::Verbatim(std::move(text));
}
inline Message Argument(const char* text) {
    return Message::Verbatim(text);
}
template <typename Number>
requires std::is_arithmetic_v<Number> Message Argument(Number number) {
    return Message::Verbatim(std::to_string(number));
}
} // namespace detail

// A message: the English format (a literal, which the catalogue's template collects) and its
// arguments (texts, numbers or other messages).
template <typename... Arguments> Message Text(const char* format, const Arguments&... arguments) {
    return Message::Format(format, {detail::Argument(arguments)...});
}

// A message whose wording follows a count: the count is also the first argument.
template <typename... Arguments>
Message TextN(const char* singular, const char* plural, unsigned long count,
              const Arguments&... arguments) {
    return Message::Plural(singular, plural, count,
                           {detail::Argument(count), detail::Argument(arguments)...});
}

// The message's text in the person's language, for a person only (never the log).
template <typename... Arguments> std::string Tr(const char* format, const Arguments&... arguments) {
    return Text(format, arguments...).Shown();
}

template <typename... Arguments>
std::string TrN(const char* singular, const char* plural, unsigned long count,
                const Arguments&... arguments) {
    return TextN(singular, plural, count, arguments...).Shown();
}

// A failure that says itself in both languages: what() is the English, for the log.
class Failure : public std::runtime_error {
  public:
    explicit Failure(Message message)
        : std::runtime_error(message.English()), message_(std::move(message)) {}
    const Message& Said() const { return message_; }

  private:
    Message message_;
};

// What a caught failure says: a Failure's message, any other exception's own words.
Message MessageOf(const std::exception& failure);

} // namespace common
