/*
 * Builds translatable messages as trees: a template with its context, plus argument messages added
 * one per arg call. Rendering fills each argument first and then the template that holds it.
 * fillPlaceholders does the substitution in a single left-to-right pass, so text brought in by an
 * argument is never scanned again.
 */
#include "core/message.h"

#include <cstring>

namespace stampel {

Message Message::plain(std::string text)
{
    Message m;
    m.text_ = std::move(text);
    return m;
}

Message Message::arg(Message m) const
{
    // Copies this message, so the original stays usable and each chained call gives a new value.
    Message out = *this;
    out.args_.push_back(std::move(m));
    return out;
}

std::string Message::english() const
{
    return filled([](const Message& m) { return m.text(); });
}

std::string Message::filled(const std::function<std::string(const Message&)>& templateOf) const
{
    if (isPlain())
        return text_;
    std::vector<std::string> args;
    args.reserve(args_.size());
    // Arguments are rendered before the template, so an argument's translation is already in place
    // when it is substituted.
    for (const Message& a : args_)
        args.push_back(a.filled(templateOf));
    return fillPlaceholders(templateOf(*this), args);
}

bool operator==(const Message& a, const Message& b)
{
    // The same context text, wherever the literal lies.
    const bool sameContext =
        a.context_ == b.context_ || (a.context_ && b.context_ && std::strcmp(a.context_, b.context_) == 0);
    return sameContext && a.text_ == b.text_ && a.args_ == b.args_;
}

std::vector<std::string> englishTexts(const std::vector<Message>& messages)
{
    std::vector<std::string> out;
    out.reserve(messages.size());
    for (const Message& m : messages)
        out.push_back(m.english());
    return out;
}

std::string fillPlaceholders(std::string_view text, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto digit = [&](std::size_t at) {
            return at < text.size() && text[at] >= '0' && text[at] <= '9';
        };
        if (text[i] == '%' && digit(i + 1) && text[i + 1] != '0') {
            std::size_t n = static_cast<std::size_t>(text[i + 1] - '0');
            std::size_t length = 2;
            // Two digits where that many arguments are given, as Qt reads them.
            if (digit(i + 2) && n * 10 + static_cast<std::size_t>(text[i + 2] - '0') <= args.size()) {
                n = n * 10 + static_cast<std::size_t>(text[i + 2] - '0');
                length = 3;
            }
            if (n <= args.size()) {
                out += args[n - 1];
                i += length - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace stampel
