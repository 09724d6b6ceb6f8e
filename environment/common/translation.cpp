// The catalogue's binding, its lookups, and messages filled in either language.
#include "environment/common/translation.h"

#include <libintl.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace common {
namespace {

// More arguments than any message takes.
constexpr std::size_t kMostArguments = 99;

// The languages whose catalogues the build makes (po/LINGUAS).
constexpr std::string_view kShippedLanguages = KEVO_SHIPPED_LANGUAGES;

// The catalogue's header: its "Language: es" line, empty when no catalogue is in use.
std::string HeaderField(std::string_view name) {
    const std::string_view header = ::dgettext(kTextDomain, "");
    const std::string key = "\n" + std::string(name) + ": ";
    const std::string whole = "\n" + std::string(header);
    const auto at = whole.find(key);
    if (header.empty() || at == std::string::npos)
        return {};
    const auto start = at + key.size();
    return whole.substr(start, whole.find('\n', start) - start);
}

bool Shipped(std::string_view language) {
    for (std::size_t start = 0; start < kShippedLanguages.size();) {
        auto end = kShippedLanguages.find(' ', start);
        if (end == std::string_view::npos)
            end = kShippedLanguages.size();
        if (kShippedLanguages.substr(start, end - start) == language)
            return true;
        start = end + 1;
    }
    return false;
}

// The names gettext tries for one entry of LANGUAGE or a locale's name: "es_CO.UTF-8@x" is
// looked up as es_CO, then es.
std::vector<std::string> Candidates(std::string_view name) {
    const std::string_view bare = name.substr(0, name.find_first_of(".@"));
    std::vector<std::string> names{std::string(bare)};
    if (const auto underscore = bare.find('_'); underscore != std::string_view::npos)
        names.emplace_back(bare.substr(0, underscore));
    return names;
}

// The first language the person asked for that the host ships a catalogue of, in gettext's
// order: LANGUAGE unless the messages' locale is C, else that locale's own name.
std::optional<std::string> AskedShippedLanguage() {
    const char* locale = std::setlocale(LC_MESSAGES, nullptr);
    const std::string_view messages = locale ? locale : "C";
    if (messages == "C" || messages == "POSIX")
        return std::nullopt;
    const char* language = std::getenv("LANGUAGE");
    const std::string asked = language && *language ? language : std::string(messages);
    for (std::size_t start = 0; start <= asked.size();) {
        auto end = asked.find(':', start);
        if (end == std::string::npos)
            end = asked.size();
        for (const auto& candidate : Candidates(std::string_view(asked).substr(start, end - start)))
            if (Shipped(candidate))
                return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// The locale name the environment asks for in one category, as setlocale reads it.
std::string AskedLocale(const char* category) {
    for (const char* variable : {"LC_ALL", category, "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    return "C";
}

} // namespace

std::optional<std::string> UsePersonsLocale() {
    std::string missing;
    for (const auto& [category, name] :
         {std::pair{LC_CTYPE, "LC_CTYPE"}, std::pair{LC_MESSAGES, "LC_MESSAGES"}}) {
        if (std::setlocale(category, ""))
            continue;
        std::setlocale(category, "C.UTF-8");
        const std::string asked = AskedLocale(name);
        // gettext ignores LANGUAGE only in the C locale; naming the asked locale there keeps
        // its language for the catalogue.
        if (const char* language = std::getenv("LANGUAGE");
            category == LC_MESSAGES && (!language || !*language))
            setenv("LANGUAGE", asked.substr(0, asked.find_first_of(".@")).c_str(), 1);
        if (missing.find(asked) == std::string::npos)
            missing += (missing.empty() ? "" : ", ") + asked;
    }
    if (missing.empty())
        return std::nullopt;
    return "cannot use the locale " + missing + ": it is not installed here; the host uses C.UTF-8";
}

void StartTranslations(const std::filesystem::path& locale_directory) {
    ::bindtextdomain(kTextDomain, locale_directory.c_str());
    ::bind_textdomain_codeset(kTextDomain, "UTF-8");
}

std::filesystem::path LocaleDirectory() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path start = error ? std::filesystem::path() : program.parent_path();
    for (auto folder = start; !folder.empty(); folder = folder.parent_path()) {
        if (std::filesystem::is_directory(folder / "share" / "locale", error))
            return folder / "share" / "locale";
        if (folder == folder.parent_path())
            break;
    }
    return start.parent_path() / "share" / "locale";
}

const char* Translated(const char* english) {
    return ::dgettext(kTextDomain, english);
}

const char* Translated(const char* singular, const char* plural, unsigned long count) {
    return ::dngettext(kTextDomain, singular, plural, count);
}

std::string LanguageInUse() {
    return HeaderField("Language");
}

std::optional<std::string> CatalogueProblem(const std::filesystem::path& locale_directory) {
    const auto language = AskedShippedLanguage();
    if (!language || !LanguageInUse().empty())
        return std::nullopt;
    const auto file =
        locale_directory / *language / "LC_MESSAGES" / (std::string(kTextDomain) + ".mo");
    return "cannot read the message catalogue " + file.string() +
           " (missing or damaged): the texts stay English";
}

Message Message::Verbatim(std::string text) {
    Message message;
    message.text_ = std::move(text);
    return message;
}

Message Message::Catalogued(std::string english) {
    Message message;
    message.kind_ = Kind::Format;
    message.text_ = std::move(english);
    return message;
}

Message Message::Format(const char* format, std::vector<Message> arguments) {
    Message message;
    message.kind_ = Kind::Format;
    message.text_ = format;
    message.arguments_ = std::move(arguments);
    return message;
}

Message Message::Plural(const char* singular, const char* plural, unsigned long count,
                        std::vector<Message> arguments) {
    Message message = Format(singular, std::move(arguments));
    message.kind_ = Kind::Plural;
    message.plural_ = plural;
    message.count_ = count;
    return message;
}

std::string Message::English() const {
    if (kind_ == Kind::Verbatim)
        return text_;
    return Fill(kind_ == Kind::Plural && count_ != 1 ? plural_.c_str() : text_.c_str(), false);
}

std::string Message::Shown() const {
    if (kind_ == Kind::Verbatim)
        return text_;
    return Fill(ShownFormat(), true);
}

const char* Message::ShownFormat() const {
    return kind_ == Kind::Plural ? Translated(text_.c_str(), plural_.c_str(), count_)
                                 : Translated(text_.c_str());
}

// Directives are read here, never by printf, so a damaged catalogue cannot make the host read
// an argument it was not given: an unknown directive, or one past the last argument, is copied.
std::string Message::Fill(const char* format, bool shown) const {
    std::string out;
    std::size_t next = 0;
    for (const char* at = format; *at != '\0'; ++at) {
        if (*at != '%') {
            out += *at;
            continue;
        }
        if (at[1] == '%') {
            out += '%';
            ++at;
            continue;
        }
        std::size_t index = next;
        const char* end = at + 1;
        if (*end >= '1' && *end <= '9') {
            std::size_t position = 0;
            // Past kMostArguments a position names no argument, whatever its digits.
            while (*end >= '0' && *end <= '9') {
                position = std::min(position * 10 + static_cast<std::size_t>(*end - '0'),
                                    kMostArguments + 1);
                ++end;
            }
            if (*end != '$')
                end = at + 1;
            else {
                index = position - 1;
                ++end;
            }
        }
        if ((*end != 's' && *end != 'd') || index >= arguments_.size()) {
            out += *at;
            continue;
        }
        const Message& argument = arguments_[index];
        out += shown ? argument.Shown() : argument.English();
        next = index + 1;
        at = end;
    }
    return out;
}

Message MessageOf(const std::exception& failure) {
    if (const auto* said = dynamic_cast<const Failure*>(&failure))
        return said->Said();
    return Message::Verbatim(failure.what());
}

} // namespace common
