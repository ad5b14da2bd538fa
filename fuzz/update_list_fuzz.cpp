// The update list as the start screen processes it, with every fetch
// answered by one small file signed with the harness's own key: folder
// directives, entries, dates, markers and paths from the input.
#include "foundation/log.h"
#include "platform/system/ansi.h"
#include "platform/system/signature.h"
#include "startup/update_list.h"
#include "startup/update_stub.h"
#include "support/fuzz_world.h"

namespace {

// Serves the same signed bytes at every address.
class AnyFileStub : public UpdateStub {
public:
    QByteArray FetchBytes(const QString& url) override {
        static const platform::SigningKeys keys = *platform::MakeSigningKeys();
        static const QByteArray bytes = "a fetched file";
        key = keys.publicKey;
        if (url.endsWith(QLatin1String(".sig"))) return platform::MakeSignatureFile(keys.privateKey, "7.0.1", bytes);
        return bytes;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzingWorld();
    ResetLogForTests();
    AnyFileStub stub;
    stub.FetchBytes(QString());  // sets the key
    ApplyUpdateList(stub, platform::FromAnsi(InputBytes(data, size)).split(QStringLiteral("\r\n")));
    return 0;
}
