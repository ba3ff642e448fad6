// Effects written in Python in the running application: the Segmentations
// module's set-up publishes the effect classes to the tarnel package and
// runs the SegmentEditorEffects package's registerEffects() (a package of
// the test's own, found on the Python path), whose scripted effect then sits
// in the effect factory beside the built-in ones; a script registers one
// more effect afterwards, and editor widgets clone both.
#include <qTarnelSegmentationsModule.h>

#include <qTarnelSegmentEditorAbstractEffect.h>
#include <qTarnelSegmentEditorEffectFactory.h>

#include <qTarnelApplication.h>
#include <qTarnelCorePythonManager.h>
#include <qTarnelPythonManager.h>

#include <qKSDLWidget.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QTest>

namespace
{
QString EffectsFolder;

QVariant Eval(const QString& expression)
{
  return qTarnelApplication::application()->pythonManager()->executeString(expression,
    ctkAbstractPythonManager::EvalInput);
}

void Run(const QString& code)
{
  qTarnelApplication::application()->pythonManager()->executeString(code, ctkAbstractPythonManager::FileInput);
}

bool WriteFile(const QString& path, const QString& text)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
  {
    return false;
  }
  return file.write(text.toUtf8()) == text.toUtf8().size();
}

/// A scripted effect named \a name, whose clone is bound to the same file;
/// it keeps its bridge or, when \a keepsBridge is false, only names it.
QString EffectSource(const QString& name, bool keepsBridge = true)
{
  return QString(R"(
import tarnel
class %1Effect(object):
    def __init__(self, scriptedEffect):
        %2
        scriptedEffect.name = '%1'
    def clone(self):
        effect = tarnel.qTarnelSegmentEditorScriptedEffect(None)
        effect.setPythonSource(__file__)
        return effect
    def helpText(self):
        return '%1 from Python'
)")
    .arg(name, keepsBridge ? "self.scriptedEffect = scriptedEffect" : "pass");
}

QStringList Names(const QList<qTarnelSegmentEditorAbstractEffect*>& effects)
{
  QStringList names;
  for (qTarnelSegmentEditorAbstractEffect* effect : effects)
  {
    names << (effect ? effect->name() : QString("(none)"));
  }
  return names;
}
} // namespace

class qTarnelSegmentEditorPythonStartupTester : public QObject
{
  Q_OBJECT
  QScopedPointer<qTarnelSegmentationsModule> Module;

private slots:
  void initTestCase()
  {
    QVERIFY(!qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled));
    QVERIFY(qTarnelApplication::application()->pythonManager());
    // Before the module: the classes are not in the package.
    QCOMPARE(Eval("hasattr(__import__('tarnel'), 'qTarnelSegmentEditorScriptedEffect')").toBool(), false);
    this->Module.reset(new qTarnelSegmentationsModule);
    this->Module->initialize(qTarnelApplication::application()->applicationLogic());
  }

  void cleanupTestCase()
  {
    this->Module.reset();
    qTarnelSegmentEditorEffectFactory::cleanup();
  }

  void classesPublished()
  {
    for (const char* name : { "qTarnelSegmentEditorAbstractEffect", "qTarnelSegmentEditorAbstractLabelEffect",
           "qTarnelSegmentEditorScriptedEffect", "qTarnelSegmentEditorScriptedLabelEffect",
           "qTarnelSegmentEditorScriptedPaintEffect", "qTarnelSegmentEditorEffectFactory" })
    {
      QVERIFY2(Eval(QString("hasattr(__import__('tarnel'), '%1')").arg(name)).toBool(), name);
    }
    QCOMPARE(Eval("__import__('tarnel').qTarnelSegmentEditorEffectFactory.instance() is not None").toBool(), true);
  }

  void startUpRegistersPythonEffects()
  {
    // The package's registerEffects() ran during the module's set-up.
    QCOMPARE(Eval("__import__('SegmentEditorEffects').registered").toInt(), 1);
    // Its effect's file, bound from inside the package, left the package in
    // place (the effect's module is named after the file).
    QVERIFY(Eval("hasattr(__import__('sys').modules['SegmentEditorEffects'], 'registerEffects')").toBool());
    QVERIFY(Eval("hasattr(__import__('sys').modules['Outline'], 'OutlineEffect')").toBool());
    const QStringList names = Names(qTarnelSegmentEditorEffectFactory::instance()->registeredEffects());
    QCOMPARE(names, QStringList() << "Paint"
                                  << "Erase"
                                  << "Scissors"
                                  << "Outline");
  }

  void scriptRegistersEffectLater()
  {
    const QString source = EffectsFolder + "/Later/Hollow.py";
    // The script's last reference to the prototype goes at once: the
    // factory keeps it.
    QVERIFY(WriteFile(source, EffectSource("Hollow", false)));
    Run(QString("import tarnel\n"
                "effect = tarnel.qTarnelSegmentEditorScriptedEffect(None)\n"
                "effect.setPythonSource(%1)\n"
                "registeredLater = tarnel.qTarnelSegmentEditorEffectFactory.instance().registerEffect(effect)\n"
                "del effect\n"
                "import gc; gc.collect()\n")
          .arg(qTarnelCorePythonManager::toPythonStringLiteral(source)));
    QCOMPARE(Eval("registeredLater").toBool(), true);
    qTarnelSegmentEditorEffectFactory* factory = qTarnelSegmentEditorEffectFactory::instance();
    QVERIFY(Names(factory->registeredEffects()).contains("Hollow"));

    // An editor's copies of the Python effects are bound to Python too.
    QList<qTarnelSegmentEditorAbstractEffect*> effects;
    const QList<qTarnelSegmentEditorAbstractEffect*> added = factory->copyEffects(effects);
    QCOMPARE(Names(added), QStringList() << "Paint"
                                         << "Erase"
                                         << "Scissors"
                                         << "Outline"
                                         << "Hollow");
    QCOMPARE(added[3]->helpText(), QString("Outline from Python"));
    QCOMPARE(added[4]->helpText(), QString("Hollow from Python"));
    qDeleteAll(added);
  }
};

int main(int argc, char* argv[])
{
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  // The effects package the module's set-up imports, with one effect.
  EffectsFolder = home.path() + "/python";
  // The effect's file lives in the package that registers it; binding it
  // leaves the package in place.
  const QString outline = EffectsFolder + "/SegmentEditorEffects/Outline.py";
  if (!WriteFile(outline, EffectSource("Outline")) ||
      !WriteFile(EffectsFolder + "/SegmentEditorEffects/__init__.py",
        QString("import os\n"
                "import tarnel\n"
                "registered = 0\n"
                "def registerEffects():\n"
                "    global registered\n"
                "    effect = tarnel.qTarnelSegmentEditorScriptedEffect(None)\n"
                "    effect.setPythonSource(os.path.join(os.path.dirname(__file__), 'Outline.py'))\n"
                "    if tarnel.qTarnelSegmentEditorEffectFactory.instance().registerEffect(effect):\n"
                "        registered += 1\n")))
  {
    qWarning("the effects package could not be written");
    return 1;
  }
  // The fixture's effects package comes before the application's own.
  qputenv("PYTHONPATH", QString("%1:%2").arg(EffectsFolder, TARNEL_PYTHON_PACKAGE_DIR).toUtf8());
  QCoreApplication::setOrganizationName("TarnelSegmentEditorPythonStartupTest");
  QCoreApplication::setApplicationName("TarnelSegmentEditorPythonStartupTest");
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelSegmentEditorPythonStartupTest";
  char testing[] = "--testing";
  char* appArgv[] = { program, testing, nullptr };
  int appArgc = 2;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    qTarnelSegmentEditorPythonStartupTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelSegmentEditorPythonStartupTest.moc"
