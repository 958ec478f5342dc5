#pragma once
// A text a person reads, made by the plain rules: its English template, the
// context translators know it by, and what fills its placeholders (%1, %2,
// ...). The history, the command line and the settings file take the English
// (english()); the windows translate the template and fill in the same
// arguments, each translated in turn (base/translated.h), so a translation
// may put them in another order.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A text of the plain rules: a context and the English, both string
// literals. Qt's lupdate reads it as QT_TRANSLATE_NOOP (the option is set
// where the translations are built: STAMPEL_LUPDATE_OPTIONS).
#define STAMPEL_TEXT(context, text) ::stampel::Message(context, text)

namespace stampel {

class Message {
public:
    Message() = default;
    // Use STAMPEL_TEXT, so that lupdate finds the text.
    Message(const char* context, const char* text) : context_(context), text_(text) {}
    // A text never translated: a path, a date, a program's name, a system's
    // own error text.
    static Message plain(std::string text);

    // The message with its next placeholder's argument.
    Message arg(Message m) const;
    Message arg(std::string text) const { return arg(plain(std::move(text))); }
    Message arg(const char* text) const { return arg(plain(text)); }
    Message arg(long long number) const { return arg(plain(std::to_string(number))); }

    // The English text, its placeholders filled.
    std::string english() const;
    // The text with its placeholders filled, each message's template (this
    // one's and its arguments') as `templateOf` gives it: its English, or a
    // translation of it. A plain text stays as it is.
    std::string filled(const std::function<std::string(const Message&)>& templateOf) const;

    bool isPlain() const { return context_ == nullptr; }
    bool empty() const { return text_.empty() && args_.empty(); }
    // The translators' context; null for a plain text.
    const char* context() const { return context_; }
    // The English template, or the plain text.
    const std::string& text() const { return text_; }
    const std::vector<Message>& args() const { return args_; }

    friend bool operator==(const Message&, const Message&);

private:
    const char* context_ = nullptr;
    std::string text_;
    std::vector<Message> args_;
};

// The English of each message.
std::vector<std::string> englishTexts(const std::vector<Message>& messages);

// A template's placeholders %1 to %99 replaced by the arguments, in one pass:
// a placeholder in an argument stays as it is. One without an argument, and
// a % not followed by a digit, stay too.
std::string fillPlaceholders(std::string_view text, const std::vector<std::string>& args);

}  // namespace stampel
