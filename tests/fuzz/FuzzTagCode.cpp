// libFuzzer target: any text read as a half's tag is either refused with a message or accepted
// with a band of 1 or 2 and an id whose printed tag is the text read. Never a crash.
#include "ph/TagCode.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using zanto::ph::TagCode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString lido = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const TagCode t = TagCode::parse(lido);
    if (!t.valido()) {
        if (t.mensagem.isEmpty())
            std::abort();
        return 0;
    }
    if ((t.banda != 1 && t.banda != 2) || t.idRegistroAbate < 0 || !t.mensagem.isEmpty())
        std::abort();
    const QString c = lido.trimmed();
    if (TagCode::format(t.idRegistroAbate, t.banda, c.at(15).digitValue()) != c)
        std::abort();
    return 0;
}
