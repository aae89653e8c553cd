/*
 * Keeps the picture as Base64 text because the protected file is written and read as text. Saving
 * and loading both swallow standard exceptions, so a storage failure never reaches the caller.
 */
#include "account/profile/profile_picture.h"

#include <exception>

void saveProfilePicture(const AppDataFolder &folder, const std::optional<QByteArray> &picture)
{
    try {
        const ProtectedFile file = folder.protectedFile(ProfilePictureFileName);
        if (!picture)
            file.remove();
        else
            file.writeText(QString::fromLatin1(picture->toBase64()));
    } catch (const std::exception &) {
        // A picture that cannot be kept is still shown until the app ends.
    }
}

std::optional<QByteArray> loadProfilePicture(const AppDataFolder &folder)
{
    try {
        const std::optional<QString> text = folder.protectedFile(ProfilePictureFileName).readText();
        if (!text)
            return std::nullopt;
        const QByteArray base64 = text->toLatin1();
        // toLatin1() cannot represent characters above U+00FF, so text that does not survive the
        // way back was not written by saveProfilePicture.
        if (QString::fromLatin1(base64) != *text)
            return std::nullopt;
        const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        // Empty text decodes without an error, so zero bytes are checked separately and count as
        // no picture.
        if (!decoded || decoded.decoded.isEmpty())
            return std::nullopt;
        return decoded.decoded;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}
