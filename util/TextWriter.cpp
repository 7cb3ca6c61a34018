/*
 * Reveals m_message through a coroutine that SetText starts and FinishMessage cuts short. The text
 * element itself holds the progress: each step reads back what it shows, appends the next piece
 * and writes the result, so SetText blanks it first. The steps share m_message, so SetText stops
 * the running routine before replacing it.
 */
#include "util/TextWriter.h"

#include "audio/AudioManager.h"
#include "engine/content/ComponentRegistry.h"
#include "util/Services.h"

namespace VLGameplay
{
namespace
{
// Bytes of the UTF-8 character starting at text[i], so a letter is never split.
size_t CharacterLength(const std::string& text, size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 0x6, so 2 bytes. An unrecognised
    // byte counts as 1, which keeps the caller's loop advancing.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    return std::min(length, text.size() - i);
}
} // namespace

void TextWriter::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<TextWriter>("VLGameplay.TextWriter")
        .Field("m_letterPause", &TextWriter::m_letterPause)
        .Field("m_textComp", &TextWriter::m_textComp)
        .Field("m_sound", &TextWriter::m_sound)
        .Action("FinishMessage", &TextWriter::FinishMessage)
        .Action("ClearMessage", &TextWriter::ClearMessage);
}

void TextWriter::OnCreate()
{
    if (!m_textComp) m_textComp.Reset(GetComponent<engine::Text>());
}

void TextWriter::SetText(const std::string& text, Callback callback)
{
    StopAllRoutines();
    if (m_textComp) m_textComp->SetText("");
    m_message = text;
    StartRoutine(Type(std::move(callback)));
}

engine::Routine TextWriter::Type(Callback callback)
{
    size_t i = 0;
    while (i < m_message.size())
    {
        // Checked again after each wait; without an element the routine ends and the callback is
        // not called.
        if (!m_textComp) co_return;
        std::string shown = m_textComp->GetText();
        const bool rich = m_textComp->SupportRichText();
        size_t length = CharacterLength(m_message, i);
        shown += m_message.substr(i, length);
        if (m_message[i] == '<' && rich && i + 2 < m_message.size() && m_message[i + 2] == '>')
        {
            const std::string closing = std::string("</") + m_message[i + 1] + ">";
            size_t close = m_message.find(closing, i + 3);
            if (close != std::string::npos)
            {
                const size_t end = close + closing.size();
                // The '<' is already in shown, so copying starts at i + 1. For "<b>hi</b>" at i =
                // 0, close is 5 and end is 9: 8 more bytes are added and length becomes 9. With no
                // closing tag, '<' is revealed as a plain letter.
                shown += m_message.substr(i + 1, end - (i + 1));
                length = end - i;
            }
        }
        i += length;
        m_textComp->SetText(shown);
        if (m_sound) PlayLetterSound();
        // Flipping after every letter sounds every second one.
        m_sound = !m_sound;
        co_await engine::WaitSeconds{m_letterPause};
    }
    if (callback) callback();
}

void TextWriter::PlayLetterSound()
{
    if (const VLAudio::AudioSoundList* sounds = Services::Sounds())
        Services::PlaySound(sounds->Talk, VLAudio::AudioManager::CHANNEL_SFX, 1.0f);
}

void TextWriter::FinishMessage()
{
    // Stopping comes first, or the routine would go on appending letters to the full text.
    StopAllRoutines();
    if (m_textComp) m_textComp->SetText(m_message);
}

void TextWriter::ClearMessage()
{
    if (m_textComp) m_textComp->SetText("");
}
} // namespace VLGameplay
