/*
 * Checks the filter, path, number and folder helpers of the ctk namespace with Qt Test. A slot
 * ending in _data fills a table, and the slot of the same name without the suffix then runs once
 * per row, fetching the columns by name. The folder tests build real trees in a QTemporaryDir,
 * which deletes them when the slot returns, and verify the files left on disk as well as the
 * returned value. Refusal tests announce the expected warning before the call that must emit it.
 * The test object is handed out as a plain QObject by the function at the end.
 */
#include "ctkUtils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cmath>
#include <limits>

namespace
{
// Replaces any previous content. True only when every byte was accepted: a failed write returns
// -1, which never equals a size. The QFile destructor closes the file on return, so a later
// readFile() sees the data.
bool writeFile(const QString& path, const QByteArray& content)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened gives an empty array, just like an empty file, so callers compare
// against non-empty content to prove that the file exists.
QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Qt Test finds the private slots through the meta-object and runs them in declaration order, so a
// new test must be declared here. A _data slot is tied to its test by name alone.
class ctkUtilsTest : public QObject
{
  Q_OBJECT
private slots:
  void nameFilterToExtensions_data();
  void nameFilterToExtensions();
  void nameFiltersToExtensions();
  void internalPathFromAbsolute_data();
  void internalPathFromAbsolute();
  void absolutePathFromInternal_data();
  void absolutePathFromInternal();
  void closestPowerOfTen_data();
  void closestPowerOfTen();
  void orderOfMagnitude_data();
  void orderOfMagnitude();
  void significantDecimals_data();
  void significantDecimals();
  void removeDirRecursively();
  void removeDirRecursivelyRefusals();
  void copyDirRecursively_data();
  void copyDirRecursively();
  void copyDirRecursivelyRefusals();
};

//-----------------------------------------------------------------------------
void ctkUtilsTest::nameFilterToExtensions_data()
{
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("described") << "Volume (*.nrrd *.nhdr)" << QStringList{ "*.nrrd", "*.nhdr" };
  QTest::newRow("one pattern") << "Scene (*.ksdl)" << QStringList{ "*.ksdl" };
  // Without parentheses the whole string is read as patterns.
  QTest::newRow("bare patterns") << "*.txt *.md" << QStringList{ "*.txt", "*.md" };
  // Semicolons and blanks both separate, and a run of them must not produce empty entries.
  QTest::newRow("semicolons and blanks") << "Images ( *.png;*.jpg  *.bmp )" << QStringList{ "*.png", "*.jpg", "*.bmp" };
  // Only the last pair of parentheses holds patterns; "(all)" belongs to the description.
  QTest::newRow("parentheses in description") << "Any (all) files (*)" << QStringList{ "*" };
  // The result is a list without entries, not a list holding one empty string.
  QTest::newRow("empty") << "" << QStringList();
}

void ctkUtilsTest::nameFilterToExtensions()
{
  QFETCH(QString, filter);
  QFETCH(QStringList, expected);
  QCOMPARE(ctk::nameFilterToExtensions(filter), expected);
}

void ctkUtilsTest::nameFiltersToExtensions()
{
  // Results follow the order of the filters and duplicates stay: "*.b" occurs in both filters and
  // is expected twice.
  QCOMPARE(ctk::nameFiltersToExtensions({ "A (*.a *.b)", "B (*.b)" }), QStringList({ "*.a", "*.b", "*.b" }));
}

//-----------------------------------------------------------------------------
void ctkUtilsTest::internalPathFromAbsolute_data()
{
  // Columns must be added before the first row, and each row streams its values in this order. The
  // literals are stored as QString, the type that QFETCH asks for.
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("base");
  QTest::addColumn<QString>("expected");
  QTest::newRow("inside") << "/opt/app/lib/x"
                          << "/opt/app"
                          << "lib/x";
  QTest::newRow("base with slash") << "/opt/app/lib"
                                   << "/opt/app/"
                                   << "lib";
  // The base maps to "." rather than to an empty string, which keeps it distinct from an empty
  // path; absolutePathFromInternal() turns "." back into the base.
  QTest::newRow("base itself") << "/opt/app"
                               << "/opt/app"
                               << ".";
  QTest::newRow("outside") << "/home/u/data"
                           << "/opt/app"
                           << "/home/u/data";
  // As plain text "/opt/app" is a prefix of "/opt/application/x", so the match has to end at a
  // folder boundary.
  QTest::newRow("sibling with common prefix") << "/opt/application/x"
                                              << "/opt/app"
                                              << "/opt/application/x";
  QTest::newRow("uncleaned path") << "/opt/app/./lib/../bin/"
                                  << "/opt/app"
                                  << "bin";
  // The text starts with the base but the path leaves it: "/opt/app/../other" cleans to
  // "/opt/other". Cleaning must therefore come before the comparison.
  QTest::newRow("escaping with ..") << "/opt/app/../other"
                                    << "/opt/app"
                                    << "/opt/other";
  QTest::newRow("relative stays") << "lib/x"
                                  << "/opt/app"
                                  << "lib/x";
  QTest::newRow("empty stays") << ""
                               << "/opt/app"
                               << "";
  QTest::newRow("no base") << "/a/b"
                           << ""
                           << "/a/b";
}

void ctkUtilsTest::internalPathFromAbsolute()
{
  QFETCH(QString, path);
  QFETCH(QString, base);
  QFETCH(QString, expected);
  QCOMPARE(ctk::internalPathFromAbsolute(path, base), expected);
}

//-----------------------------------------------------------------------------
void ctkUtilsTest::absolutePathFromInternal_data()
{
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("base");
  QTest::addColumn<QString>("expected");
  QTest::newRow("relative") << "lib/x"
                            << "/opt/app"
                            << "/opt/app/lib/x";
  QTest::newRow("dot") << "."
                       << "/opt/app"
                       << "/opt/app";
  QTest::newRow("parent") << "../data"
                          << "/opt/app"
                          << "/opt/data";
  QTest::newRow("absolute cleaned") << "/home/u//data/"
                                    << "/opt/app"
                                    << "/home/u/data";
  // Empty stays empty instead of becoming the base; "." is the spelling for the base.
  QTest::newRow("empty") << ""
                         << "/opt/app"
                         << "";
}

void ctkUtilsTest::absolutePathFromInternal()
{
  QFETCH(QString, path);
  QFETCH(QString, base);
  QFETCH(QString, expected);
  QCOMPARE(ctk::absolutePathFromInternal(path, base), expected);
  // Round trip for what lies inside the base.
  if (!path.isEmpty() && !path.startsWith(".."))
  {
    // For "lib/x", expected is "/opt/app/lib/x", which becomes "lib/x" and then the same absolute
    // path again. The row with an absolute path passes too, because a path outside the base is
    // left absolute in both directions.
    QCOMPARE(ctk::absolutePathFromInternal(ctk::internalPathFromAbsolute(expected, base), base), expected);
  }
}

//-----------------------------------------------------------------------------
void ctkUtilsTest::closestPowerOfTen_data()
{
  QTest::addColumn<double>("value");
  QTest::addColumn<double>("expected");
  QTest::newRow("7") << 7. << 10.;
  QTest::newRow("3") << 3. << 1.;
  // Closeness is measured on the values, not on their logarithms: 40.5 is 30.5 away from 10 and
  // 59.5 from 100, although its logarithm, about 1.61, would round to 2 and give 100.
  QTest::newRow("40.5") << 40.5 << 10.;
  QTest::newRow("60") << 60. << 100.;
  QTest::newRow("100") << 100. << 100.;
  // The sign is kept and the distance taken on the magnitude: 123 is 23 away from 100 and 877 from
  // 1000.
  QTest::newRow("-123") << -123. << -100.;
  QTest::newRow("0.04") << 0.04 << 0.01;
  QTest::newRow("0.07") << 0.07 << 0.1;
  // 5.5 is 4.5 away from both 1 and 10.
  QTest::newRow("half-way keeps lower") << 5.5 << 1.;
  QTest::newRow("0") << 0. << 0.;
}

void ctkUtilsTest::closestPowerOfTen()
{
  QFETCH(double, value);
  QFETCH(double, expected);
  // QCOMPARE on doubles allows a tiny relative difference, so powers such as 0.01 need not match
  // to the last bit. An expected 0 matches only 0.
  QCOMPARE(ctk::closestPowerOfTen(value), expected);
}

//-----------------------------------------------------------------------------
void ctkUtilsTest::orderOfMagnitude_data()
{
  QTest::addColumn<double>("value");
  QTest::addColumn<int>("expected");
  QTest::newRow("255") << 255. << 2;
  QTest::newRow("1") << 1. << 0;
  // The exponent is rounded down, not toward zero: log10(0.05) is about -1.3, which gives -2.
  QTest::newRow("0.05") << 0.05 << -2;
  // Exact powers are sensitive to rounding: a logarithm computed just under 3 would be floored to
  // 2.
  QTest::newRow("1000") << 1000. << 3;
  QTest::newRow("0.001") << 0.001 << -3;
  QTest::newRow("1e-10") << 1e-10 << -10;
  QTest::newRow("negative") << -0.5 << -1;
  // Zero, infinity and NaN have no order of magnitude. INT_MIN marks them because 0 and small
  // negative numbers are valid answers.
  QTest::newRow("zero") << 0. << INT_MIN;
  QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << INT_MIN;
  QTest::newRow("nan") << std::nan("") << INT_MIN;
}

void ctkUtilsTest::orderOfMagnitude()
{
  QFETCH(double, value);
  QFETCH(int, expected);
  QCOMPARE(ctk::orderOfMagnitude(value), expected);
}

//-----------------------------------------------------------------------------
void ctkUtilsTest::significantDecimals_data()
{
  QTest::addColumn<double>("value");
  QTest::addColumn<int>("defaultDecimals");
  QTest::addColumn<int>("expected");
  QTest::newRow("0.01") << 0.01 << -1 << 2;
  QTest::newRow("1.25") << 1.25 << -1 << 2;
  QTest::newRow("integer") << 3. << -1 << 0;
  QTest::newRow("large integer") << 1.5e20 << -1 << 0;
  QTest::newRow("1e-5") << 1e-5 << -1 << 5;
  // Decimals are counted in fixed notation: 1.5e-5 is 0.000015, hence 6, while 1e-5 needs 5.
  QTest::newRow("1.5e-5") << 1.5e-5 << -1 << 6;
  // The sum is stored as roughly 0.30000000000000004; the far digit is noise, so the value counts
  // as 0.3.
  QTest::newRow("sum with binary noise") << 0.1 + 0.2 << -1 << 1;
  QTest::newRow("negative") << -12.125 << -1 << 3;
  // With a default of -1 the caller can tell "no end found" from 0, the answer for whole numbers.
  QTest::newRow("one third, default -1") << 1. / 3. << -1 << -1;
  QTest::newRow("two thirds, default 4") << 2. / 3. << 4 << 4;
  // Every significant digit used and no end in sight: as with a repeating
  // digit, the caller's default (binary noise, a float read as a double).
  QTest::newRow("every digit used, default -1") << 3.14159265358979 << -1 << -1;
  QTest::newRow("every digit used, default 3") << 3.14159265358979 << 3 << 3;
  QTest::newRow("float as double") << static_cast<double>(0.1191830f) << -1 << -1;
  // One digit before the point and 13 after make 14 significant digits, one fewer than the 15 in
  // the rows above, so the end is still visible and the default is not used.
  QTest::newRow("fourteen digits kept") << 3.1415926535897 << -1 << 13;
  // Zero needs no decimals, so the default of 5 must not show through.
  QTest::newRow("zero") << 0. << 5 << 0;
}

void ctkUtilsTest::significantDecimals()
{
  QFETCH(double, value);
  QFETCH(int, defaultDecimals);
  QFETCH(int, expected);
  QCOMPARE(ctk::significantDecimals(value, defaultDecimals), expected);
}

//-----------------------------------------------------------------------------
void ctkUtilsTest::removeDirRecursively()
{
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  QDir root(temp.path());
  QVERIFY(root.mkpath("victim/sub/deeper"));
  QVERIFY(root.mkpath("keep"));
  QVERIFY(writeFile(root.filePath("keep/precious.txt"), "keep me"));
  QVERIFY(writeFile(root.filePath("victim/a.txt"), "a"));
  // A listing that leaves out hidden entries would miss this file, and its folder could then not
  // be removed because it is not empty.
  QVERIFY(writeFile(root.filePath("victim/sub/deeper/.hidden"), "h"));
  QFile readOnly(root.filePath("victim/sub/readonly.txt"));
  QVERIFY(writeFile(readOnly.fileName(), "r"));
  // Permissions are reduced only after the content is written. Removal must cope with a file that
  // its owner may not write.
  QVERIFY(readOnly.setPermissions(QFile::ReadOwner));
  // Links inside the folder are removed, not followed.
  QVERIFY(QFile::link(root.filePath("keep"), root.filePath("victim/linkToKeep")));
  QVERIFY(QFile::link(root.filePath("keep/precious.txt"), root.filePath("victim/sub/linkToFile")));

  QVERIFY(ctk::removeDirRecursively(root.filePath("victim")));
  QVERIFY(!QFileInfo::exists(root.filePath("victim")));
  // Had either link been followed, this file outside the removed folder would be gone or changed.
  QCOMPARE(readFile(root.filePath("keep/precious.txt")), QByteArray("keep me"));

  // A missing folder is already gone.
  QVERIFY(ctk::removeDirRecursively(root.filePath("victim")));

  // A link to a folder: only the link goes.
  QVERIFY(QFile::link(root.filePath("keep"), root.filePath("alias")));
  QVERIFY(ctk::removeDirRecursively(root.filePath("alias")));
  // exists() follows links and would report on the target, so the link itself is tested with
  // isSymLink().
  QVERIFY(!QFileInfo(root.filePath("alias")).isSymLink());
  QVERIFY(QFileInfo::exists(root.filePath("keep/precious.txt")));
}

void ctkUtilsTest::removeDirRecursivelyRefusals()
{
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  // An empty path would otherwise mean the current folder.
  const QString current = QDir::currentPath();
  // Relative paths now resolve inside the temporary folder, so stay.txt is what a removal of the
  // current folder would hit.
  QVERIFY(QDir::setCurrent(temp.path()));
  QVERIFY(writeFile("stay.txt", "x"));
  // Must precede the call. The test also fails if no matching warning arrives, so the reason for
  // the refusal is checked along with the result.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("removeDirRecursively.*failed: empty folder path"));
  QVERIFY(!ctk::removeDirRecursively(""));
  QVERIFY(QFileInfo::exists("stay.txt"));
  // The current folder is shared by the whole process, so it is restored before the temporary one
  // is deleted.
  QVERIFY(QDir::setCurrent(current));

  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("removeDirRecursively.*failed: refusing to remove"));
  QVERIFY(!ctk::removeDirRecursively("/"));

  const QString file = QDir(temp.path()).filePath("plain.txt");
  QVERIFY(writeFile(file, "x"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("removeDirRecursively.*failed: .* is not a folder"));
  QVERIFY(!ctk::removeDirRecursively(file));
  QVERIFY(QFileInfo::exists(file));
}

//-----------------------------------------------------------------------------
void ctkUtilsTest::copyDirRecursively_data()
{
  QTest::addColumn<bool>("includeSymbolicLinks");
  QTest::newRow("with links") << true;
  QTest::newRow("without links") << false;
}

void ctkUtilsTest::copyDirRecursively()
{
  QFETCH(bool, includeSymbolicLinks);
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  QDir root(temp.path());
  QVERIFY(root.mkpath("src/bin"));
  QVERIFY(root.mkpath("src/lib/deep"));
  QVERIFY(root.mkpath("outside"));
  QVERIFY(writeFile(root.filePath("src/bin/tool"), "tool"));
  QVERIFY(writeFile(root.filePath("src/lib/deep/.conf"), "conf"));
  QVERIFY(writeFile(root.filePath("outside/secret"), "secret"));
  // The relative target "tool" is resolved from the folder of the link, so alias points to its
  // neighbour src/bin/tool.
  QVERIFY(QFile::link("tool", root.filePath("src/bin/alias")));
  QVERIFY(QFile::link(root.filePath("outside"), root.filePath("src/outsideLink")));
  // The destination exists with an older file and a link that must not be
  // written through.
  QVERIFY(root.mkpath("dst/bin"));
  QVERIFY(writeFile(root.filePath("dst/bin/tool"), "old"));
  // src/lib is a folder while dst/lib is a link to a file, so the copy has to replace the link
  // with a real folder before it can fill it.
  QVERIFY(QFile::link(root.filePath("outside/secret"), root.filePath("dst/lib")));

  QVERIFY(ctk::copyDirRecursively(root.filePath("src"), root.filePath("dst"), includeSymbolicLinks));
  QCOMPARE(readFile(root.filePath("dst/bin/tool")), QByteArray("tool"));
  QCOMPARE(readFile(root.filePath("dst/lib/deep/.conf")), QByteArray("conf"));
  QVERIFY(!QFileInfo(root.filePath("dst/lib")).isSymLink());
  QCOMPARE(readFile(root.filePath("outside/secret")), QByteArray("secret"));
  // Comparing with the flag itself serves both rows: a link must be there when links are included
  // and must not be there otherwise.
  QCOMPARE(QFileInfo(root.filePath("dst/bin/alias")).isSymLink(), includeSymbolicLinks);
  QCOMPARE(QFileInfo(root.filePath("dst/outsideLink")).isSymLink(), includeSymbolicLinks);
  if (includeSymbolicLinks)
  {
    // The copied link is expected to lead to the tool in the source tree, not to the copy in
    // dst/bin.
    QCOMPARE(QFileInfo(root.filePath("dst/bin/alias")).symLinkTarget(),
      QFileInfo(root.filePath("src/bin/tool")).absoluteFilePath());
  }
  // The link to a folder was not followed.
  QVERIFY(!QFileInfo::exists(root.filePath("dst/outsideLink/secret")) || includeSymbolicLinks);
  // isDir() follows links, so it is also true for a link to a folder. What must not appear is a
  // real folder at this place.
  QVERIFY(
    !QFileInfo(root.filePath("dst/outsideLink")).isDir() || QFileInfo(root.filePath("dst/outsideLink")).isSymLink());

  // A new destination with missing parents is created.
  QVERIFY(ctk::copyDirRecursively(root.filePath("src"), root.filePath("new/a/b"), includeSymbolicLinks));
  QCOMPARE(readFile(root.filePath("new/a/b/bin/tool")), QByteArray("tool"));
}

void ctkUtilsTest::copyDirRecursivelyRefusals()
{
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  QDir root(temp.path());
  QVERIFY(root.mkpath("src/sub"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("copyDirRecursively.*failed: .* lies inside"));
  // Copying into a subfolder of the source would make the copy meet its own output.
  QVERIFY(!ctk::copyDirRecursively(root.filePath("src"), root.filePath("src/sub/copy")));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("copyDirRecursively.*failed: .* lies inside"));
  // The source itself counts as lying inside the source, hence the same warning.
  QVERIFY(!ctk::copyDirRecursively(root.filePath("src"), root.filePath("src")));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("copyDirRecursively.*failed: source .* is not a folder"));
  QVERIFY(!ctk::copyDirRecursively(root.filePath("missing"), root.filePath("dst")));
  // A missing source must be noticed before the destination is created.
  QVERIFY(!QFileInfo::exists(root.filePath("dst")));
}

// The object has no parent, so the caller takes ownership.
QObject* newUtilsTest()
{
  return new ctkUtilsTest;
}

#include "ctkUtilsTest.moc"
