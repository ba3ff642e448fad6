// Every icon the Segmentations module and its libraries name in their code
// and forms (":/Icons/..." resource paths, found by reading the sources) is
// in the resources of the libraries the module is made of, so that no button
// or item is shown without its icon.
#include "qKSDLSegmentationShow3DButton.h"

#include <qTarnelSegmentEditorPaintEffect.h>
#include <qTarnelSegmentationsModule.h>
#include <qTarnelSubjectHierarchySegmentsPlugin.h>

#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QRegularExpression>
#include <QtTest>

namespace
{
/// The icon resource paths named by the module's sources (tests left out),
/// each with the first file naming it.
QMap<QString, QString> ReferencedIcons()
{
  QMap<QString, QString> icons;
  const QString top = qEnvironmentVariable("TARNEL_SOURCE_DIR") + "/Modules/Loadable/Segmentations";
  const QRegularExpression reference(":/?(Icons/[^\"<>\\s]+\\.(?:png|svg))");
  QDirIterator files(top,
    QStringList() << "*.cxx"
                  << "*.h"
                  << "*.ui"
                  << "*.py",
    QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext())
  {
    const QString path = files.next();
    if (path.contains("/Testing/"))
    {
      continue;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
      continue;
    }
    const QString text = QString::fromUtf8(file.readAll());
    QRegularExpressionMatchIterator matches = reference.globalMatch(text);
    while (matches.hasNext())
    {
      const QString icon = matches.next().captured(1);
      if (!icons.contains(icon))
      {
        icons.insert(icon, path.mid(top.size() + 1));
      }
    }
  }
  return icons;
}
} // namespace

class qTarnelSegmentationsIconsTest : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    // The libraries whose resources hold the icons are part of this program.
    const QMetaObject* libraries[] = { &qKSDLSegmentationShow3DButton::staticMetaObject,
      &qTarnelSegmentEditorPaintEffect::staticMetaObject, &qTarnelSubjectHierarchySegmentsPlugin::staticMetaObject,
      &qTarnelSegmentationsModule::staticMetaObject };
    for (const QMetaObject* library : libraries)
    {
      QVERIFY(library->className());
    }
  }

  void referencedIconsLoad_data()
  {
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("source");
    const QMap<QString, QString> icons = ReferencedIcons();
    // The sources were read: the module names many icons, among them the
    // Show 3D button's and the segment editor's.
    QVERIFY2(icons.size() > 20, qPrintable(QString::number(icons.size())));
    QVERIFY(icons.contains("Icons/MakeModel.png"));
    QVERIFY(icons.contains("Icons/Medium/TarnelUndo.png"));
    for (auto it = icons.cbegin(); it != icons.cend(); ++it)
    {
      QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
    }
  }

  void referencedIconsLoad()
  {
    QFETCH(QString, icon);
    QFETCH(QString, source);
    const QPixmap pixmap(":/" + icon);
    QVERIFY2(!pixmap.isNull(), qPrintable(QString("%1 named in %2 is in no resource").arg(icon, source)));
    // The short form ":Icons/..." used by some sources finds the same image.
    QVERIFY(!QPixmap(":" + icon).isNull());
  }

  void show3DButtonHasItsIcon()
  {
    qKSDLSegmentationShow3DButton button;
    QVERIFY(!button.icon().pixmap(16, 16).isNull());
  }
};

QTEST_MAIN(qTarnelSegmentationsIconsTest)
#include "qTarnelSegmentationsIconsTest.moc"
