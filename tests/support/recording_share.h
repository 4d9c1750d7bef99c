#pragma once

#include "platform/share_service.h"

#include <QStringList>

namespace hl::test {

/// A share service that keeps every text it is handed and answers as the test sets.
class RecordingShare final : public ShareService {
public:
    bool accepts = true; ///< what shareText answers
    QStringList shared;  ///< every text handed over, in order

    bool shareText(const QString& text) override
    {
        shared << text;
        return accepts;
    }
};

} // namespace hl::test
