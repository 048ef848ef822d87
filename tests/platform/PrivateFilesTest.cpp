// Files and folders that hold secrets end up owner-only, whether they are new or were there
// with looser modes.
#include "platform/PrivateFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using zanto::platform::PrivateFiles;

namespace {

int modo(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

void mudar(const QString& path, int m) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(m)), 0); }

void criar(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("role_password=segredo\n");
}

} // namespace

TEST(PrivateFiles, NewAndLooseFilesAndFoldersBecomeOwnerOnly)
{
    QTemporaryDir dir;
    // A folder made here, and one that was there open to all.
    const QString nova = dir.filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(PrivateFiles::makeFolder(nova));
    EXPECT_EQ(modo(nova), 0700);
    const QString aberta = dir.filePath(QStringLiteral("aberta"));
    ASSERT_TRUE(QDir().mkpath(aberta));
    mudar(aberta, 0755);
    ASSERT_TRUE(PrivateFiles::makeFolder(aberta));
    EXPECT_EQ(modo(aberta), 0700);

    // A file made here, one that was there, and its content kept.
    const QString novo = dir.filePath(QStringLiteral("novo.ini"));
    ASSERT_TRUE(PrivateFiles::makeFile(novo));
    EXPECT_EQ(modo(novo), 0600);
    const QString existente = dir.filePath(QStringLiteral("existente.ini"));
    criar(existente);
    mudar(existente, 0664);
    ASSERT_TRUE(PrivateFiles::makeFile(existente));
    EXPECT_EQ(modo(existente), 0600);
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("role_password=segredo\n"));
    EXPECT_FALSE(PrivateFiles::tighten(dir.filePath(QStringLiteral("nao-existe"))));
}

// What makeOwnerOnly says: any right of the group or of others is loose, the owner's alone is not.
TEST(PrivateFiles, MakeOwnerOnlySaysWhatWasLooseAndTightensIt)
{
    const struct {
        int antes;
        bool frouxo;
    } casos[] = {{0600, false}, {0400, false}, {0700, false}, {0640, true}, {0604, true},
                 {0610, true},  {0601, true},  {0620, true},  {0602, true}, {0777, true}};
    QTemporaryDir dir;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antes);
        const QString arquivo = dir.filePath(QStringLiteral("estacao-%1.ini").arg(c.antes, 0, 8));
        criar(arquivo);
        mudar(arquivo, c.antes);
        const PrivateFiles::Tightening t = PrivateFiles::makeOwnerOnly(arquivo);
        EXPECT_EQ(t.wasLoose, c.frouxo);
        EXPECT_EQ(t.oldMode, c.antes);
        EXPECT_EQ(t.done, c.frouxo);
        EXPECT_EQ(modo(arquivo), c.frouxo ? 0600 : c.antes);
    }
    EXPECT_FALSE(PrivateFiles::makeOwnerOnly(dir.filePath(QStringLiteral("nao-existe"))).wasLoose);
}
