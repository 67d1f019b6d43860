#include "store/savedfile.h"

#include <cerrno>

SavedFile::SavedFile(const QString &target)
    : m_file(target)
    , m_watched(&m_file, target)
{}

bool SavedFile::open()
{
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_watched.noteFailure(errno);
        return false;
    }
    return true;
}

bool SavedFile::commit()
{
    if (m_watched.failed()) {
        m_file.cancelWriting();
        return false;
    }
    // The last bytes go out before the commit, while the temporary file still stands: a
    // failure then is seen with its cause (the commit removes the file before it reports).
    errno = 0;
    if (!m_file.flush()) {
        m_watched.noteFailure(errno);
        m_file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!m_file.commit()) {
        m_watched.noteFailure(errno);
        return false;
    }
    return true;
}

void SavedFile::cancel()
{
    m_file.cancelWriting();
}
