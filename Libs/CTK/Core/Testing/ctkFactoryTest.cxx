/*
 * Exercises the factory templates through small concrete factories for text files, Qt plug-ins,
 * shared libraries and compiled-in QObject classes. The common path is the same: a file is checked
 * for validity, turned into a key and loaded while it is registered, and an object is made later,
 * on the first request for that key. Tests look at each stage through its result, its stored error
 * strings and the messages it logs. Objects are tracked by the live count of the test object
 * class, a shared counter, so lifetime tests compare against a value taken at their start.
 */
#include "ctkAbstractLibraryFactory.h"
#include "ctkAbstractPluginFactory.h"
#include "ctkAbstractQObjectFactory.h"
#include "ctkCoreTestObject.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{
// The macro comes from the build and must expand to a string literal, since QStringLiteral accepts
// nothing else.
const QString FixtureDir = QStringLiteral(CTKCORE_TEST_FIXTURE_DIR);

// Turns "ctkCoreTestPluginA" into "libctkCoreTestPluginA.so" inside the fixture folder, which ties
// these tests to platforms with that naming.
QString fixture(const QString& name)
{
  return QDir(FixtureDir).filePath(QStringLiteral("lib%1.so").arg(name));
}

// Replaces an existing file's content. A failed open and a short write both give false; the file
// is closed on return, before the caller uses it.
bool writeFile(const QString& path, const QByteArray& content)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

/// Items made from text files: the file's content becomes the greeting.
/// Content "fail" refuses to load, content "null" yields no object.
class TextItem : public ctkAbstractFactoryFileBasedItem<ctkCoreTestObject>
{
public:
  // Runs during registration: returning false keeps the key out of the factory, and the strings
  // appended here become the file's registration errors, in the same order.
  bool load() override
  {
    QFile file(this->path());
    if (!file.open(QIODevice::ReadOnly))
    {
      this->appendLoadErrorString(QStringLiteral("Cannot read %1").arg(this->path()));
      return false;
    }
    this->Content = QString::fromUtf8(file.readAll());
    if (this->Content == QLatin1String("fail"))
    {
      this->appendLoadErrorString(QStringLiteral("Refused %1").arg(this->path()));
      this->appendLoadErrorString(QStringLiteral("second reason"));
      return false;
    }
    return true;
  }

protected:
  // Runs on the first request for the object. Returning null makes the instantiation fail, with
  // the appended string as its reason; an object that is returned is destroyed by the factory.
  ctkCoreTestObject* instanciator() override
  {
    if (this->Content == QLatin1String("null"))
    {
      this->appendInstantiateErrorString(QStringLiteral("No object for %1").arg(this->path()));
      return nullptr;
    }
    auto* object = new ctkCoreTestObject;
    object->setGreeting(this->Content);
    return object;
  }

private:
  // Filled by load() and read by instanciator(), so the file is not opened again when the object
  // is made.
  QString Content;
};

/// Accepts "*.txt"; the key is the lower-cased name up to the first dot.
class TextFactory : public ctkAbstractFileBasedFactory<ctkCoreTestObject>
{
public:
  // The inherited check comes first and the extension narrows it. suffix() looks at the part after
  // the last dot, so "kappa.a.txt" passes and "skip.dat" does not.
  bool isValidFile(const QFileInfo& file) const override
  {
    return this->ctkAbstractFileBasedFactory<ctkCoreTestObject>::isValidFile(file) &&
           file.suffix() == QLatin1String("txt");
  }
  // baseName() stops at the first dot: "kappa.a.txt" and "Kappa.b.txt" both become "kappa", which
  // gives the walk a collision within one folder.
  QString fileNameToKey(const QString& fileName) const override { return QFileInfo(fileName).baseName().toLower(); }

protected:
  ItemType* createFactoryFileBasedItem() override { return new TextItem; }
};

/// Plug-ins keyed by their file name without "lib" and extension.
class PluginFactory : public ctkAbstractPluginFactory<ctkCoreTestObject>
{
public:
  // "libctkCoreTestPluginA.so" gives "ctkCoreTestPluginA", and "libSomething.so.1" would give
  // "Something". A name without the prefix is kept whole.
  QString fileNameToKey(const QString& fileName) const override
  {
    QString key = QFileInfo(fileName).baseName();
    return key.startsWith(QLatin1String("lib")) ? key.mid(3) : key;
  }
};

/// Objects made from the library fixture's symbols.
class LibraryItem : public ctkFactoryLibraryItem<ctkCoreTestObject>
{
protected:
  ctkCoreTestObject* instanciator() override
  {
    // One symbol is data and the other code: the address of the description is itself the text,
    // while the entry point is called as a function.
    auto description = reinterpret_cast<const char*>(this->symbolAddress("ctkCoreTestDescription"));
    auto entryPoint = reinterpret_cast<int (*)(int, char**)>(this->symbolAddress("ctkCoreTestEntryPoint"));
    // Calling through a null function pointer would crash, so a missing address ends as an
    // instantiation error instead.
    if (!description || !entryPoint)
    {
      this->appendInstantiateErrorString(QStringLiteral("Missing symbols"));
      return nullptr;
    }
    auto* object = new ctkCoreTestObject;
    object->setGreeting(QStringLiteral("%1 %2").arg(QString::fromUtf8(description)).arg(entryPoint(21, nullptr)));
    return object;
  }
};

// Demands three symbols of each library; one that lacks a symbol is refused at registration,
// before an item could try to use it.
class LibraryFactory : public ctkAbstractLibraryFactory<ctkCoreTestObject>
{
public:
  LibraryFactory()
  {
    // Set in the constructor so that the list is in place before the first file is registered. The
    // item does not use the third symbol; libraryFactory() reads it directly.
    this->setSymbols({ "ctkCoreTestDescription", "ctkCoreTestEntryPoint", "ctkCoreTestLoadDirectory" });
  }
  // Cuts three characters without looking at them, so it relies on file names that start with
  // "lib".
  QString fileNameToKey(const QString& fileName) const override { return QFileInfo(fileName).baseName().mid(3); }

protected:
  ItemType* createFactoryFileBasedItem() override { return new LibraryItem; }
};

class QObjectFactory : public ctkAbstractQObjectFactory<QObject>
{
public:
  // Works on a copy because remove() changes the string in place. The class name
  // "ctkCoreTestObject" becomes the key "Object".
  QString objectNameToKey(const QString& objectName) override
  {
    return QString(objectName).remove(QStringLiteral("ctkCoreTest"));
  }
};

/// Folder layout of the file-based walk:
///   one/Alpha.txt "a1", one/beta.txt "b1", one/skip.dat, one/broken.txt
///   "fail", one/kappa.a.txt "lower", one/Kappa.b.txt "upper",
///   one/sub/gamma.txt (not entered)
///   two/beta.txt "b2", two/delta.txt "d2", two/link.txt -> elsewhere/omega.txt,
///   two/dangling.txt -> missing
bool makeWalkLayout(const QDir& root)
{
  // Folders come first because opening a file for writing does not create its folder. The chain
  // stops at the first step that fails, and the caller's check then ends the test.
  return root.mkpath("one/sub") && root.mkpath("two") && root.mkpath("elsewhere") &&
         writeFile(root.filePath("one/Alpha.txt"), "a1") && writeFile(root.filePath("one/beta.txt"), "b1") &&
         writeFile(root.filePath("one/skip.dat"), "x") && writeFile(root.filePath("one/broken.txt"), "fail") &&
         writeFile(root.filePath("one/kappa.a.txt"), "lower") && writeFile(root.filePath("one/Kappa.b.txt"), "upper") &&
         writeFile(root.filePath("one/sub/gamma.txt"), "g") && writeFile(root.filePath("two/beta.txt"), "b2") &&
         writeFile(root.filePath("two/delta.txt"), "d2") && writeFile(root.filePath("elsewhere/omega.txt"), "o") &&
         QFile::link(root.filePath("elsewhere/omega.txt"), root.filePath("two/link.txt")) &&
         QFile::link(root.filePath("missing.txt"), root.filePath("two/dangling.txt"));
}
} // namespace

// Tests with a _data partner run once per row. Fixture libraries stay loaded in the process
// between tests, so checks on them use differences, not absolute counts.
class ctkFactoryTest : public QObject
{
  Q_OBJECT
private slots:
  void fileBasedWalk_data();
  void fileBasedWalk();
  void fileBasedRegistrationErrors();
  void instantiateAndUninstantiate();
  void sharedItems();
  void pluginValidFile_data();
  void pluginValidFile();
  void pluginRegistration_data();
  void pluginRegistration();
  void pluginInstantiate();
  void pluginWrongType();
  void pluginSymlinkFollowed();
  void pluginSharedRootObject();
  void libraryFactory();
  void libraryMissingSymbol();
  void qobjectFactory();
};

//-----------------------------------------------------------------------------
void ctkFactoryTest::fileBasedWalk_data()
{
  QTest::addColumn<QStringList>("folders");
  // A QVariantMap is sorted by key, which lets its keys be compared directly with the factory's
  // sorted key list.
  QTest::addColumn<QVariantMap>("expected");

  // The first file to claim a key keeps it, so "beta" comes from folder one. The absent folder is
  // passed over, and "omega" is known by the target of its link.
  QTest::newRow("one then two") << QStringList{ "one", "missing-folder", "two" }
                                << QVariantMap{ { "alpha", "one/Alpha.txt" }, { "beta", "one/beta.txt" },
                                     { "delta", "two/delta.txt" }, { "kappa", "one/kappa.a.txt" },
                                     { "omega", "elsewhere/omega.txt" } };
  // With the folders swapped "beta" now comes from folder two. "kappa" still comes from
  // kappa.a.txt, since that clash is settled inside one folder, where the order ignores case: by
  // plain character codes "Kappa.b.txt" would come first.
  QTest::newRow("two then one") << QStringList{ "two", "one" }
                                << QVariantMap{ { "alpha", "one/Alpha.txt" }, { "beta", "two/beta.txt" },
                                     { "delta", "two/delta.txt" }, { "kappa", "one/kappa.a.txt" },
                                     { "omega", "elsewhere/omega.txt" } };
  QTest::newRow("nothing") << QStringList{ "missing-folder" } << QVariantMap();
}

void ctkFactoryTest::fileBasedWalk()
{
  QFETCH(QStringList, folders);
  QFETCH(QVariantMap, expected);
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  QDir root(temp.path());
  QVERIFY(makeWalkLayout(root));

  TextFactory factory;
  QStringList directories;
  for (const QString& folder : folders)
  {
    directories << root.filePath(folder);
  }
  // An expected message that never arrives fails the test, so these are announced only for rows
  // that walk the folder holding broken.txt.
  if (folders.contains("one"))
  {
    // The refused file is reported with its reasons.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Attempt to register \"broken\".*\\[Failed\\]"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Refused .*broken.txt"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("second reason"));
  }
  factory.registerAllFileItems(directories);
  // This also proves what was left out: the .dat file, the subfolder, the dangling link and the
  // refused file have no key.
  QCOMPARE(factory.itemKeys(), QStringList(expected.keys()));
  for (auto it = expected.begin(); it != expected.end(); ++it)
  {
    QCOMPARE(factory.path(it.key()), root.filePath(it.value().toString()));
  }
  // An unknown key yields an empty path rather than an error.
  QCOMPARE(factory.path("unknown"), QString());
}

//-----------------------------------------------------------------------------
void ctkFactoryTest::fileBasedRegistrationErrors()
{
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  QDir root(temp.path());
  QVERIFY(makeWalkLayout(root));
  TextFactory factory;

  // Returns the key on success; an empty string reports a refusal.
  QCOMPARE(factory.registerFileItem(QFileInfo(root.filePath("one/beta.txt"))), QString("beta"));
  QVERIFY(factory.registrationErrorStrings(root.filePath("one/beta.txt")).isEmpty());

  // The duplicate's error is stored under the path of the refused file, so the file that owns the
  // key keeps its clean record and its path.
  QCOMPARE(factory.registerFileItem(QFileInfo(root.filePath("two/beta.txt"))), QString());
  QCOMPARE(factory.registrationErrorStrings(root.filePath("two/beta.txt")),
    QStringList("\"beta\" is already registered"));
  QCOMPARE(factory.path("beta"), root.filePath("one/beta.txt"));

  // A failed load logs one headline and then one warning per reason, even without verbose mode.
  // They must be announced before the call that causes them.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Attempt to register \"broken\".*\\[Failed\\]"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Refused .*broken.txt"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("second reason"));
  QCOMPARE(factory.registerFileItem(QFileInfo(root.filePath("one/broken.txt"))), QString());
  // The stored list holds the bare reasons, without the headline.
  QCOMPARE(factory.registrationErrorStrings(root.filePath("one/broken.txt")),
    QStringList({ QStringLiteral("Refused %1").arg(root.filePath("one/broken.txt")), "second reason" }));
  QCOMPARE(factory.itemKeys(), QStringList("beta"));

  // Once the file is fixed, the same file registers and its errors are gone.
  QVERIFY(writeFile(root.filePath("one/broken.txt"), "fixed"));
  // A refusal is not remembered against the file: it is loaded again, and success clears the
  // strings of the earlier attempt.
  QCOMPARE(factory.registerFileItem(QFileInfo(root.filePath("one/broken.txt"))), QString("broken"));
  QVERIFY(factory.registrationErrorStrings(root.filePath("one/broken.txt")).isEmpty());

  // Verbose: successes and refusals are reported too.
  factory.setVerbose(true);
  QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Attempt to register \"delta\".*\\[OK\\]"));
  QCOMPARE(factory.registerFileItem(QFileInfo(root.filePath("two/delta.txt"))), QString("delta"));
  // A second try with the same file is refused like a duplicate, but reported at debug level, not
  // as a warning.
  QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Attempt to register \"delta\".*\\[Already registered\\]"));
  QCOMPARE(factory.registerFileItem(QFileInfo(root.filePath("two/delta.txt"))), QString());
}

//-----------------------------------------------------------------------------
void ctkFactoryTest::instantiateAndUninstantiate()
{
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  QDir root(temp.path());
  QVERIFY(writeFile(root.filePath("hello.txt"), "Hello"));
  // The content "null" loads without trouble, so the key gets registered and the failure comes
  // only when an object is requested.
  QVERIFY(writeFile(root.filePath("empty.txt"), "null"));
  // Taken as a base value because other tests in the same process may have changed the counter.
  const int live = ctkCoreTestObject::liveCount();
  {
    // The inner scope ends the factory's life before the last count is checked.
    TextFactory factory;
    factory.registerAllFileItems({ root.path() });
    QCOMPARE(factory.itemKeys(), QStringList({ "empty", "hello" }));
    // Registration loads the file but makes no object, and instance() does not make one either.
    QVERIFY(!factory.instance("hello"));

    ctkCoreTestObject* object = factory.instantiate("hello");
    QVERIFY(object);
    QCOMPARE(object->greeting(), QString("Hello"));
    // A repeated request returns the existing object, so the live count rises by one and not by
    // two.
    QCOMPARE(factory.instantiate("hello"), object);
    QCOMPARE(factory.instance("hello"), object);
    QCOMPARE(ctkCoreTestObject::liveCount(), live + 1);

    // Destroys the object but keeps the registration: the same key is instantiated again further
    // down.
    factory.uninstantiate("hello");
    QVERIFY(!factory.instance("hello"));
    QCOMPARE(ctkCoreTestObject::liveCount(), live);

    QVERIFY(!factory.instantiate("empty"));
    QCOMPARE(factory.instantiateErrorStrings("empty"),
      QStringList(QStringLiteral("No object for %1").arg(root.filePath("empty.txt"))));
    // Keys without errors and keys that were never registered both give an empty list, so the
    // lists alone do not tell the two apart.
    QVERIFY(factory.instantiateErrorStrings("hello").isEmpty());
    QVERIFY(factory.instantiateErrorStrings("unknown").isEmpty());
    QVERIFY(factory.loadErrorStrings("hello").isEmpty());
    QVERIFY(!factory.instantiate("unknown"));
    factory.setVerbose(true);
    // Instantiation failures are logged once verbose is on: a failed item as critical with its
    // reason, an unknown key as a warning. The same calls above announced no messages.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Attempt to instantiate \"empty\".*\\[Failed\\]"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("No object for .*empty.txt"));
    QVERIFY(!factory.instantiate("empty"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Attempt to instantiate \"unknown\".*\\[Not registered\\]"));
    QVERIFY(!factory.instantiate("unknown"));

    // Objects still alive when the factory goes are destroyed with it.
    QVERIFY(factory.instantiate("hello"));
    QCOMPARE(ctkCoreTestObject::liveCount(), live + 1);
  }
  QCOMPARE(ctkCoreTestObject::liveCount(), live);
}

//-----------------------------------------------------------------------------
void ctkFactoryTest::sharedItems()
{
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  QDir root(temp.path());
  QVERIFY(root.mkpath("a") && root.mkpath("b"));
  QVERIFY(writeFile(root.filePath("a/first.txt"), "1"));
  // Its content differs from a/first.txt, so the greeting later shows which file stands behind the
  // key.
  QVERIFY(writeFile(root.filePath("b/first.txt"), "other"));
  QVERIFY(writeFile(root.filePath("b/second.txt"), "2"));

  // Declared before the other factory and therefore destroyed after it, so the items it shares
  // outlive their user.
  TextFactory owner;
  owner.registerAllFileItems({ root.filePath("a") });
  TextFactory user;
  // Has to happen before registration: the shared key "first" is then already taken when
  // b/first.txt is offered.
  user.setSharedItems(owner.sharedItems());
  user.registerAllFileItems({ root.filePath("b") });
  QCOMPARE(user.itemKeys(), QStringList({ "first", "second" }));
  // Sharing goes one way: what the second factory registers does not appear in the first.
  QCOMPARE(owner.itemKeys(), QStringList({ "first" }));
  QCOMPARE(user.registrationErrorStrings(root.filePath("b/first.txt")), QStringList("\"first\" is already registered"));
  ctkCoreTestObject* shared = user.instantiate("first");
  QVERIFY(shared);
  QCOMPARE(shared->greeting(), QString("1"));
  // Both factories use the same item, so an object made through one is visible through the other.
  QCOMPARE(owner.instance("first"), shared);
}

//-----------------------------------------------------------------------------
void ctkFactoryTest::pluginValidFile_data()
{
  QTest::addColumn<QString>("name");
  // Tells the test to create a folder with that name instead of a file.
  QTest::addColumn<bool>("folder");
  QTest::addColumn<bool>("expected");
  QTest::newRow("library file") << "libSomething.so" << false << true;
  QTest::newRow("versioned library file") << "libSomething.so.1" << false << true;
  QTest::newRow("folder with a library name") << "libFolder.so" << true << false;
  QTest::newRow("text file") << "readme.txt" << false << false;
  QTest::newRow("other platform") << "libSomething.dylib" << false << false;
}

void ctkFactoryTest::pluginValidFile()
{
  QFETCH(QString, name);
  QFETCH(bool, folder);
  QFETCH(bool, expected);
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  QDir root(temp.path());
  // The file holds a single letter and is no real library, which shows that validity is judged by
  // name and kind, not by content.
  QVERIFY(folder ? root.mkdir(name) : writeFile(root.filePath(name), "x"));
  PluginFactory factory;
  QCOMPARE(factory.isValidFile(QFileInfo(root.filePath(name))), expected);
  // The name has a library's extension, so its absence is the one reason left for refusing it.
  QCOMPARE(factory.isValidFile(QFileInfo(root.filePath("missing.so"))), false);
}

//-----------------------------------------------------------------------------
void ctkFactoryTest::pluginRegistration_data()
{
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("expectedKey");
  // A regular expression, since the rest of the text comes from the system's loader. It is empty
  // for rows that succeed.
  QTest::addColumn<QString>("expectedError");

  QTest::newRow("valid plug-in") << fixture("ctkCoreTestPluginA") << "ctkCoreTestPluginA" << QString();
  // The root object's class is not examined at registration, so this plug-in gets its key and
  // fails later, as pluginWrongType() shows.
  QTest::newRow("plug-in of another class")
    << fixture("ctkCoreTestPluginWrongType") << "ctkCoreTestPluginWrongType" << QString();
  // An empty expected key marks a row that must fail.
  QTest::newRow("missing dependency") << fixture("ctkCoreTestPluginBroken") << QString()
                                      << "Failed to load plugin .*libctkCoreTestPluginBroken.so: .*libctkCoreTestGone";
  QTest::newRow("plain library") << fixture("ctkCoreTestLibrary") << QString()
                                 << "Failed to load plugin .*libctkCoreTestLibrary.so: .*plugin meta data";
  // The one relative path: it tells the test to write this file itself in a temporary folder.
  QTest::newRow("not a library") << "libNotALibrary.so" << QString() << "Failed to load plugin .*libNotALibrary.so: ";
}

void ctkFactoryTest::pluginRegistration()
{
  QFETCH(QString, path);
  QFETCH(QString, expectedKey);
  QFETCH(QString, expectedError);
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  if (QFileInfo(path).isRelative())
  {
    path = QDir(temp.path()).filePath(path);
    QVERIFY(writeFile(path, "This is plain text, not a shared library.\n"));
  }
  // Without this, a fixture that was never built would look like a failure of the factory.
  QVERIFY(QFileInfo::exists(path));
  const QString currentDir = QDir::currentPath();

  PluginFactory factory;
  // Each row passes the validity check, so the failing rows fail in loading and not in an earlier
  // filter.
  QVERIFY(factory.isValidFile(QFileInfo(path)));
  if (!expectedKey.isEmpty())
  {
    QCOMPARE(factory.registerFileItem(QFileInfo(path)), expectedKey);
    QCOMPARE(factory.itemKeys(), QStringList(expectedKey));
    QCOMPARE(factory.path(expectedKey), path);
    QVERIFY(factory.registrationErrorStrings(path).isEmpty());
  }
  else
  {
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Attempt to register .*\\[Failed\\]"));
    // The same pattern is applied twice, to the logged message here and to the stored string
    // below.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(expectedError));
    QCOMPARE(factory.registerFileItem(QFileInfo(path)), QString());
    QVERIFY(factory.itemKeys().isEmpty());
    const QStringList errors = factory.registrationErrorStrings(path);
    // Checked before first(), which must not be called on an empty list.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(QRegularExpression(expectedError).match(errors.first()).hasMatch(), qPrintable(errors.first()));
  }
  // Loading happens inside the library's folder; the current folder is back.
  QCOMPARE(QDir::currentPath(), currentDir);
}

//-----------------------------------------------------------------------------
void ctkFactoryTest::pluginInstantiate()
{
  const int live = ctkCoreTestObject::liveCount();
  {
    PluginFactory factory;
    QCOMPARE(factory.registerFileItem(QFileInfo(fixture("ctkCoreTestPluginA"))), QString("ctkCoreTestPluginA"));
    QVERIFY(!factory.instance("ctkCoreTestPluginA"));
    // A QPointer turns null when its object is destroyed, so the object's end can be observed
    // below; a plain pointer would dangle there.
    QPointer<ctkCoreTestObject> object = factory.instantiate("ctkCoreTestPluginA");
    QVERIFY(object);
    QCOMPARE(object->greeting(), QString("Hello from plug-in A"));
    // The dynamic class is the plug-in's own, while the factory hands it out as the base class.
    QCOMPARE(QString(object->metaObject()->className()), QString("ctkCoreTestPluginA"));
    QCOMPARE(factory.instantiate("ctkCoreTestPluginA"), object.data());
    QCOMPARE(ctkCoreTestObject::liveCount(), live + 1);

    factory.uninstantiate("ctkCoreTestPluginA");
    QVERIFY(object.isNull());
    QVERIFY(!factory.instance("ctkCoreTestPluginA"));
    QCOMPARE(ctkCoreTestObject::liveCount(), live);

    // The library stays loaded: a new object can be made.
    object = factory.instantiate("ctkCoreTestPluginA");
    QVERIFY(object);
    QCOMPARE(object->greeting(), QString("Hello from plug-in A"));
  }
  // The second object was never released by hand, so this count shows that the factory's
  // destruction did it.
  QCOMPARE(ctkCoreTestObject::liveCount(), live);
}

//-----------------------------------------------------------------------------
void ctkFactoryTest::pluginWrongType()
{
  PluginFactory factory;
  const QString path = fixture("ctkCoreTestPluginWrongType");
  QCOMPARE(factory.registerFileItem(QFileInfo(path)), QString("ctkCoreTestPluginWrongType"));
  // QLibrary objects for the same file share one loaded library, so this one sees the very
  // variables the factory's plug-in changes.
  QLibrary library(path);
  QVERIFY(library.load());
  // The symbol is an int counter, so the resolved address is read as a variable instead of being
  // called.
  auto destroyed = reinterpret_cast<int*>(library.resolve("ctkCoreTestWrongTypeDestroyed"));
  QVERIFY(destroyed);
  // Copied before the request, so the test checks a difference of one whatever the counter held.
  const int before = *destroyed;

  factory.setVerbose(true);
  // Needs verbose mode; the second message names both the class found and the class wanted.
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("Attempt to instantiate \"ctkCoreTestPluginWrongType\".*\\[Failed\\]"));
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("root object of class ctkCoreTestPluginWrongType is not a ctkCoreTestObject"));
  QVERIFY(!factory.instantiate("ctkCoreTestPluginWrongType"));
  QCOMPARE(factory.instantiateErrorStrings("ctkCoreTestPluginWrongType").size(), 1);
  // The root object of the wrong class was destroyed.
  QCOMPARE(*destroyed, before + 1);
  QVERIFY(!factory.instance("ctkCoreTestPluginWrongType"));
}

//-----------------------------------------------------------------------------
void ctkFactoryTest::pluginSymlinkFollowed()
{
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  QDir root(temp.path());
  // One link leads to a real plug-in and one to nothing. With the text file they show what a
  // folder walk takes and what it leaves out.
  QVERIFY(QFile::link(fixture("ctkCoreTestPluginA"), root.filePath("libAlias.so")));
  QVERIFY(QFile::link(root.filePath("libMissing.so"), root.filePath("libDangling.so")));
  QVERIFY(writeFile(root.filePath("notes.txt"), "not a library"));

  PluginFactory factory;
  factory.registerAllFileItems({ root.path() });
  // The link stands for its target: key and path are the target's.
  QCOMPARE(factory.itemKeys(), QStringList("ctkCoreTestPluginA"));
  QCOMPARE(factory.path("ctkCoreTestPluginA"), fixture("ctkCoreTestPluginA"));
  ctkCoreTestObject* object = factory.instantiate("ctkCoreTestPluginA");
  QVERIFY(object);
  QCOMPARE(object->greeting(), QString("Hello from plug-in A"));

  // Offered directly, a link keeps its own name for the key.
  PluginFactory direct;
  // registerFileItem() does not resolve the link, so "libAlias.so" gives "Alias". Only the folder
  // walk replaces a link by its target.
  QCOMPARE(direct.registerFileItem(QFileInfo(root.filePath("libAlias.so"))), QString("Alias"));
}

//-----------------------------------------------------------------------------
void ctkFactoryTest::pluginSharedRootObject()
{
  // Two factories loading the same plug-in file share its root object: one
  // destroying it must not leave the other with a dangling object.
  const int live = ctkCoreTestObject::liveCount();
  // Held by pointers so that each factory can be destroyed at a chosen moment.
  auto first = std::make_unique<PluginFactory>();
  auto second = std::make_unique<PluginFactory>();
  QVERIFY(!first->registerFileItem(QFileInfo(fixture("ctkCoreTestPluginA"))).isEmpty());
  QVERIFY(!second->registerFileItem(QFileInfo(fixture("ctkCoreTestPluginA"))).isEmpty());
  QVERIFY(first->instantiate("ctkCoreTestPluginA"));
  // Qt keeps one root object per loaded plug-in file, so both factories now refer to the same
  // object.
  QVERIFY(second->instantiate("ctkCoreTestPluginA"));
  first->uninstantiate("ctkCoreTestPluginA");
  // The first factory destroyed the shared object, and the second must notice instead of returning
  // the old address.
  QVERIFY(!second->instance("ctkCoreTestPluginA"));
  // Makes a new root object, requested through the second factory alone.
  QVERIFY(second->instantiate("ctkCoreTestPluginA"));
  // The first factory released its object earlier, so its destruction must not touch the new one.
  first.reset();
  QVERIFY(second->instance("ctkCoreTestPluginA"));
  second.reset();
  QCOMPARE(ctkCoreTestObject::liveCount(), live);
}

//-----------------------------------------------------------------------------
void ctkFactoryTest::libraryFactory()
{
  QTemporaryDir elsewhere;
  QVERIFY(elsewhere.isValid());
  const QString currentDir = QDir::currentPath();
  // The current folder is moved away from both the start folder and the library's folder, so the
  // check after registration can tell whether it was put back.
  QVERIFY(QDir::setCurrent(elsewhere.path()));

  LibraryFactory factory;
  QVERIFY(factory.isValidFile(QFileInfo(fixture("ctkCoreTestLibrary"))));
  QCOMPARE(factory.registerFileItem(QFileInfo(fixture("ctkCoreTestLibrary"))), QString("ctkCoreTestLibrary"));
  QCOMPARE(QDir::currentPath(), elsewhere.path());
  // Undone before the test ends, because the temporary folder is then deleted and must not remain
  // the current one.
  QVERIFY(QDir::setCurrent(currentDir));

  // The library recorded the current folder while it loaded: its own folder.
  QLibrary library(fixture("ctkCoreTestLibrary"));
  // Attaches to the library already loaded by the factory, so the recorded folder is the one from
  // that first load.
  QVERIFY(library.load());
  auto loadDirectory = reinterpret_cast<const char*>(library.resolve("ctkCoreTestLoadDirectory"));
  QVERIFY(loadDirectory);
  // Canonical paths are compared because the recorded path may spell the same folder differently,
  // for example through symbolic links.
  QCOMPARE(QFileInfo(QString::fromLocal8Bit(loadDirectory)).canonicalFilePath(),
    QFileInfo(FixtureDir).canonicalFilePath());

  ctkCoreTestObject* object = factory.instantiate("ctkCoreTestLibrary");
  QVERIFY(object);
  // The item calls the entry point with 21 and gets 42, then puts the number behind the library's
  // description.
  QCOMPARE(object->greeting(), QString("Library fixture 42"));
}

//-----------------------------------------------------------------------------
void ctkFactoryTest::libraryMissingSymbol()
{
  LibraryFactory factory;
  // This library loads but does not export the entry point, so the refusal comes from the symbol
  // check.
  const QString path = fixture("ctkCoreTestLibraryIncomplete");
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Attempt to register .*\\[Failed\\]"));
  // A plain string must match the whole message, including the three spaces of indentation that
  // the stored error does not have.
  QTest::ignoreMessage(QtWarningMsg, "   Failed to resolve mandatory symbol 'ctkCoreTestEntryPoint'");
  QCOMPARE(factory.registerFileItem(QFileInfo(path)), QString());
  QCOMPARE(factory.registrationErrorStrings(path),
    QStringList("Failed to resolve mandatory symbol 'ctkCoreTestEntryPoint'"));

  // A library that cannot be loaded at all.
  QTemporaryDir temp;
  QVERIFY(temp.isValid());
  const QString fake = QDir(temp.path()).filePath("libFake.so");
  QVERIFY(writeFile(fake, "not a library"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Attempt to register .*\\[Failed\\]"));
  // The colon ends the fixed part of the message; the loader's own explanation follows it and is
  // left open.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to load library .*libFake.so: "));
  QCOMPARE(factory.registerFileItem(QFileInfo(fake)), QString());
  QVERIFY(factory.itemKeys().isEmpty());
}

//-----------------------------------------------------------------------------
void ctkFactoryTest::qobjectFactory()
{
  QObjectFactory factory;
  QString key;
  // The class is given as a template argument and no file is involved. The key comes back through
  // the reference parameter.
  QVERIFY(factory.registerQObject<ctkCoreTestObject>(key));
  QCOMPARE(key, QString("Object"));
  QString again;
  // Registering the class twice is refused, yet the key is still filled in, so the result and not
  // the key tells success.
  QVERIFY(!factory.registerQObject<ctkCoreTestObject>(again));
  QCOMPARE(again, QString("Object"));
  QCOMPARE(factory.itemKeys(), QStringList("Object"));
  QObject* object = factory.instantiate("Object");
  QVERIFY(qobject_cast<ctkCoreTestObject*>(object));
  // An item without a file has an empty path, just like an unknown key.
  QCOMPARE(factory.path("Object"), QString());
  // Counted after the object was made, so releasing it has to lower the count by one.
  const int live = ctkCoreTestObject::liveCount();
  factory.uninstantiate("Object");
  QCOMPARE(ctkCoreTestObject::liveCount(), live - 1);
}

QObject* newFactoryTest()
{
  // Has no parent, so deleting it is up to the caller.
  return new ctkFactoryTest;
}

#include "ctkFactoryTest.moc"
