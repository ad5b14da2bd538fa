#pragma once
// The outside translation component that the chat and room windows use to
// translate messages between languages. None comes with the program: until
// an installer is set and succeeds, no translator is installed and the
// program behaves as without one.
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class Translator {
public:
    virtual ~Translator() = default;
    // text translated from the language from into the language to (two-letter
    // codes such as "en", "fr").
    virtual QString Translate(const QString& text, const QString& from, const QString& to) = 0;
};

// Sets up a translator from its registration file; nullptr when it cannot.
using TranslatorInstaller = std::function<std::unique_ptr<Translator>(const QString& registrationFile)>;

// Replaces the installer (an empty one restores the default, which installs nothing).
void SetTranslatorInstaller(TranslatorInstaller installer);

// Asks the installer to set up a translator from the registration file;
// true when one is installed afterwards. The file is only handed to the
// installer: no command is ever run with its contents.
bool InstallTranslator(const QString& registrationFile);

// The installed translator, or nullptr.
Translator* InstalledTranslator();

// Forgets the installed translator (for tests).
void RemoveTranslator();

}  // namespace platform
