// The host's texts in the language the person asks for, the log, the system's own texts and the
// output for scripts the same in every language, and a catalogue that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/host/host_fixture.h"

namespace hosttest {
namespace {

using Environment = std::map<std::string, std::string>;

// POSIX treats an empty locale variable like an unset one, so these four empty values ask for no
// language and the host's texts stay English.
const Environment kNoLanguage = {
    {"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", ""}};
// LC_ALL outranks LC_MESSAGES and LANG, so it settles the locale, one that can draw accents in
// UTF-8, and leaves LANGUAGE to pick the catalogue.
const Environment kSpanish = {{"LANGUAGE", "es"}, {"LC_ALL", "C.UTF-8"}};

// One launch from start to end: the tests get the menu opening, the launched procedure's window
// and the menu coming back in a single transcript.
const std::string kScript = "press ?BUTTON7\naccept Historia Ocupacional\nwait-launch\nclose\n";

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The transcript's lines that show the menu window: the system's own texts.
std::vector<std::string> MenuLines(const std::string& transcript) {
    // The pattern leaves the title's quote open, so it also matches the longer "Sistema de Salud
    // Ocupacional".
    auto lines = testsupport::LinesStartingWith(transcript, "  window \"Sistema de Salud");
    // Without this check, two sessions that showed no menu at all would give equal, empty texts
    // and pass a comparison.
    EXPECT_FALSE(lines.empty()) << transcript;
    return lines;
}

// Failed sign-ins under one name wait ever longer; these tests fail several on purpose.
void ShortenSignInWaits(const std::filesystem::path& ini) {
    WriteFile(ini, "[kevo]\nsign_in_delay_ms=1\n");
}

class HostLanguage : public HostFixture {
  protected:
    void SetUp() override {
        ShortenSignInWaits(dir_ / "kevo.ini");
        CreateDatabase();
    }
};

// Each case starts the host three times: for its help, a refused sign-in and a scripted session.
// The log is not cleared between cases, so it is read once at the end, where the counts must equal
// the number of cases.
TEST_F(HostLanguage, HelpSignInAndSessionSpeakTheAskedLanguageWhileTheLogStaysEnglish) {
    struct Case {
        const char* name;
        Environment environment;
        std::vector<std::string> help, refusal, transcript;
    };
    // Only the words around a value change with the language: "Procedure: HOC:BRWEMPF" becomes
    // "Procedimiento: HOC:BRWEMPF", with the procedure's key untouched.
    const std::vector<Case> cases = {
        {"none set",
         kNoLanguage,
         {"usage: kevo-host", "show this help and exit"},
         {"kevo-host: cannot sign in as nobody: wrong user name or password"},
         {"  host: menu open", "Procedure: HOC:BRWEMPF", "host: menu shown again: thread 3 ended"}},
        {"LANGUAGE=es",
         kSpanish,
         {"uso: kevo-host [ORDEN] [OPCIONES]", "mostrar esta ayuda y salir"},
         {"kevo-host: no se puede iniciar sesión como nobody: nombre de usuario o contraseña "
          "incorrectos"},
         {"  host: menú abierto", "Procedimiento: HOC:BRWEMPF",
          "host: menú mostrado de nuevo: terminó el hilo 3", "GLO:E_D = (en blanco)"}},
        // An unknown language first, then a country's Spanish: gettext falls back to es.
        {"LANGUAGE=fr:es_CO, LANG=C.UTF-8",
         {{"LANGUAGE", "fr:es_CO"}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}},
         {"mostrar esta ayuda y salir"},
         {"no se puede iniciar sesión como nobody"},
         {"  host: menú abierto"}},
        // A Spanish locale that is not installed here: still Spanish, drawn in UTF-8.
        {"LANG=es_ZZ.UTF-8, not installed",
         {{"LANGUAGE", ""}, {"LANG", "es_ZZ.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}},
         {"mostrar esta ayuda y salir"},
         {"no se puede iniciar sesión como nobody"},
         {"  host: menú abierto"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        environment_ = c.environment;
        const auto help = Host({"--help"});
        EXPECT_EQ(help.exit_code, 0);
        for (const auto& text : c.help)
            EXPECT_NE(help.out.find(text), std::string::npos) << text << "\n" << help.out;
        // The password "x" arrives on standard input. The refusal is meant to happen: it gives the
        // person a translated message and the log an English one.
        const auto refused = Host({"print-menu", "--user", "nobody", "--password-stdin"}, "x\n");
        EXPECT_EQ(refused.exit_code, 1);
        for (const auto& text : c.refusal)
            EXPECT_NE(refused.err.find(text), std::string::npos) << text << "\n" << refused.err;
        const auto session = Script(kScript);
        EXPECT_EQ(session.exit_code, 0) << session.err;
        for (const auto& text : c.transcript)
            EXPECT_NE(session.out.find(text), std::string::npos) << text << "\n" << session.out;
    }
    const std::string log = ReadFile(Log());
    // Four cases give four English lines, though three of the four people were told in Spanish.
    EXPECT_EQ(Count(log, "failed sign-in: cannot sign in as nobody: wrong user name or password"),
              cases.size())
        << log;
    EXPECT_EQ(Count(log, "kevo-host: menu open"), cases.size()) << log;
    EXPECT_EQ(log.find("menú"), std::string::npos) << log;
    // Only the last case names a locale that is not installed; it still gets its Spanish texts,
    // and the log says why the locale itself was not used.
    EXPECT_NE(log.find("cannot use the locale es_ZZ.UTF-8: it is not installed here"),
              std::string::npos)
        << log;
}

// Compares whole outputs between English and Spanish. The searches for a known text come first
// because two empty outputs would be equal as well.
TEST_F(HostLanguage, SystemsTextsAndOutputForScriptsAreTheSameInEveryLanguage) {
    struct Output {
        std::string plain, json, explained, menu_lines;
    };
    // Sets the language and then makes all four runs under it, so an Output never mixes languages.
    // The environment stays set until the next call replaces it.
    auto outputs = [this](const Environment& environment) {
        environment_ = environment;
        const auto plain = Host({"print-menu", "--format", "tsv"});
        const auto json = Host({"print-menu", "--format", "json"});
        const auto explained = Host({"explain"});
        const auto session = Script(kScript);
        // The host's own lines in a transcript are translated, so only the lines of the menu
        // window can be compared between languages.
        std::string menu_lines;
        for (const auto& line : MenuLines(session.out))
            menu_lines += line + "\n";
        return Output{plain.out, json.out, explained.out, menu_lines};
    };
    const Output english = outputs(kNoLanguage);
    const Output spanish = outputs(kSpanish);
    EXPECT_NE(english.plain.find("\tHistoria Ocupacional\t"), std::string::npos);
    EXPECT_EQ(english.plain, spanish.plain);
    EXPECT_EQ(english.json, spanish.json);
    EXPECT_NE(english.explained.find("item\tstate\ttext\tkey\trule"), std::string::npos);
    EXPECT_EQ(english.explained, spanish.explained);
    EXPECT_NE(english.menu_lines.find("selected 7 \"Historia Ocupacional\""), std::string::npos);
    EXPECT_EQ(english.menu_lines, spanish.menu_lines);
}

// check --verbose: its sentences in the person's language, the settings' sections, keys and values
// as they are.
TEST_F(HostLanguage, CheckSaysItsReportInTheAskedLanguage) {
    struct Case {
        const char* name;
        Environment environment;
        std::vector<std::string> said;
    };
    const std::string ini = (dir_ / "kevo.ini").string();
    // The expected lines cover three origins of a setting: the INI file with its line number, the
    // command line and the default. Keys, values and paths are the same in both lists; only the
    // words around them differ.
    for (const Case& c :
         {Case{"none set",
               kNoLanguage,
               {"settings in force:\n", "  [kevo] sign_in_delay_ms=1  from " + ini + " line 2\n",
                "  [kevo] database=" + DatabaseLocation() + "  the command line (--db)\n",
                "  [kevo] audit_retention_days=365  default\n",
                " loaded, initialised and terminated\n"}},
          Case{"LANGUAGE=es",
               kSpanish,
               {"ajustes vigentes:\n", "  [kevo] sign_in_delay_ms=1  de " + ini + " línea 2\n",
                "  [kevo] database=" + DatabaseLocation() + "  la línea de órdenes (--db)\n",
                "  [kevo] audit_retention_days=365  por omisión\n",
                " cargado, inicializado y terminado\n"}}}) {
        SCOPED_TRACE(c.name);
        environment_ = c.environment;
        const auto check = Host({"check", "--verbose"});
        EXPECT_EQ(check.exit_code, 0) << check.err;
        for (const auto& text : c.said)
            EXPECT_NE(check.out.find(text), std::string::npos) << text << "\n" << check.out;
    }
}

// The store's reasons reach the person in the asked language too, a file's name as it is.
TEST_F(HostLanguage, AStoreThatCannotBeOpenedIsToldInTheAskedLanguage) {
    // A folder stands where the database file should be. It exists, so the host has to refuse it
    // for its kind and not for being absent.
    const auto folder = dir_ / "a folder";
    std::filesystem::create_directories(folder);
    location_ = folder.string();
    // Both pairs must have the same type, an Environment and a std::string, or the braced list has
    // no type to deduce. Their texts contain location_, so it has to be set before the loop.
    for (const auto& [environment, told] :
         {std::pair{kNoLanguage,
                    "kevo-host: cannot open database " + location_ + ": not a regular file"},
          std::pair{kSpanish, "kevo-host: no se puede abrir la base de datos " + location_ +
                                  ": no es un archivo normal"}}) {
        environment_ = environment;
        const auto refused = Host({"print-menu"});
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_NE(refused.err.find(told), std::string::npos) << told << "\n" << refused.err;
    }
}

TEST_F(HostLanguage, GarbageInTheLanguageVariablesChangesNothing) {
    environment_ = kNoLanguage;
    const auto english = Host({"--help"}).out;
    // The values cover an unknown name, a path that climbs out of a folder, control characters,
    // separators without a name, an overlong name and the plain "C" locale.
    for (const std::string& garbage : std::vector<std::string>{
             "xx", "../../../../tmp", "\x01\x1b[2J", ":::", std::string(5000, 'q'), "C"}) {
        // Keeps the trace readable when the value is 5000 characters long.
        SCOPED_TRACE(garbage.substr(0, 20));
        for (const char* variable : {"LANGUAGE", "LANG"}) {
            // Built afresh for each variable, so garbage sits in one of them at a time and nothing
            // remains from the round before.
            environment_ = {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "C.UTF-8"}};
            environment_[variable] = garbage;
            EXPECT_EQ(Host({"--help"}).out, english);
            const auto refused =
                Host({"print-menu", "--user", "nobody", "--password-stdin"}, "x\n");
            EXPECT_NE(refused.err.find("wrong user name or password"), std::string::npos);
        }
    }
    // A language without a catalogue is no damaged catalogue: after all these starts the log must
    // hold no warning about one.
    EXPECT_EQ(ReadFile(Log()).find("catalogue"), std::string::npos) << ReadFile(Log());
}

// A copy of the program without its catalogue, or with a damaged one, in Spanish: English texts
// and one warning in the log for each start.
using UnreadableCatalogue = InstalledCopy;

TEST_F(UnreadableCatalogue, LeavesTheTextsEnglishWithOneWarning) {
    const auto catalogue = Installed("share") / "locale" / "es" / "LC_MESSAGES" / "kevo.mo";
    // KEVO_HOST lies one folder below the root of its tree, so two steps up from the program lead
    // to the folder that holds share.
    const std::string real = ReadFile(std::filesystem::path(KEVO_HOST).parent_path().parent_path() /
                                      "share/locale/es/LC_MESSAGES/kevo.mo");
    // The last case keeps the first 40 bytes; a real catalogue of more than 100 makes sure that
    // something is cut off.
    ASSERT_GT(real.size(), 100u);
    struct Case {
        const char* name;
        // No value means that no file is written. That case has to come first, since nothing
        // removes the catalogue between cases.
        std::optional<std::string> content;
    };
    environment_ = kSpanish;
    ShortenSignInWaits(dir_ / "kevo.ini");
    for (const Case& c : {Case{"missing", std::nullopt}, Case{"not a catalogue", "not a catalogue"},
                          Case{"cut short", real.substr(0, 40)}}) {
        SCOPED_TRACE(c.name);
        // A fresh log for each case makes the count of 1 below mean one warning for this start.
        std::filesystem::remove(Log());
        if (c.content) {
            std::filesystem::create_directories(catalogue.parent_path());
            WriteFile(catalogue, *c.content);
        }
        const auto refused = Host({"print-menu", "--user", "nobody", "--password-stdin"}, "x\n");
        EXPECT_NE(refused.err.find("cannot sign in as nobody: wrong user name or password"),
                  std::string::npos)
            << refused.err;
        const std::string log = ReadFile(Log());
        EXPECT_EQ(Count(log, "cannot read the message catalogue " + catalogue.string() +
                                 " (missing or damaged): the texts stay English"),
                  1u)
            << log;
    }
}

// A copy of the program with its catalogues, whose executable cannot start: the person is told
// in Spanish, the log and the audit keep the English reasons.
using SpanishCopy = InstalledCopy;

TEST_F(SpanishCopy, AProgramThatCannotStartIsToldInSpanishAndRecordedInEnglish) {
    const auto built = std::filesystem::path(KEVO_HOST).parent_path().parent_path();
    // Recursive, because each language keeps its catalogue in folders of its own below locale.
    std::filesystem::copy(built / "share" / "locale", Installed("share") / "locale",
                          std::filesystem::copy_options::recursive);
    const auto program = Executables() / "XAUS.exe";
    struct Case {
        const char* name;
        const char* content; // nullptr: no file at all
        const char* told;
        const char* recorded;
    };
    environment_ = kSpanish;
    for (const Case& c :
         {Case{"missing", nullptr, "no se encuentra en la carpeta de ejecutables ni en PATH",
               "not found in the directory of executables or PATH"},
          Case{"exec format error", "MZ not a program\n", "XAUS.exe: exec format error",
               "exec format error"}}) {
        SCOPED_TRACE(c.name);
        // Removing a file that does not exist is no error, so this also serves the first case.
        std::filesystem::remove(program);
        if (c.content != nullptr) {
            WriteFile(program, c.content);
            // With the right to execute in place, the start fails on the file's content and not on
            // a missing permission.
            std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        }
        const auto run = Script("press ?BUTTON7\naccept Ausentismo\nwait-launch\n");
        EXPECT_NE(run.out.find("  host: no se puede iniciar XAUS.exe: "), std::string::npos)
            << run.out;
        // The second case expects English words even here: "exec format error" is the system's
        // reason and is passed on untranslated after the Spanish sentence.
        EXPECT_NE(run.out.find(c.told), std::string::npos) << run.out;
        EXPECT_NE(ReadFile(Log()).find(std::string("kevo-host: cannot start XAUS.exe: ")),
                  std::string::npos)
            << ReadFile(Log());
        EXPECT_NE(ReadFile(Log()).find(c.recorded), std::string::npos) << ReadFile(Log());
        // The audit command itself runs in Spanish, so finding the English reason shows that the
        // row was stored in English.
        const auto audit = Host({"audit"});
        EXPECT_NE(audit.out.find(c.recorded), std::string::npos) << audit.out;
    }
}

} // namespace
} // namespace hosttest
