/*
 * Checks how ctkBooleanMapper shows one bool property as an int, a string and a complement, and
 * how ctkErrorLogLevel converts between levels and names. The mapper cases tie a mapper to the
 * "checked" property of a ctkBooleanMapperTarget, write on one side and read on the other. Qt Test
 * runs a slot once per row of the table filled by the slot of the same name ending in _data. The
 * .moc include at the end is needed because the Q_OBJECT classes are defined in a source file.
 */
#include "ctkBooleanMapper.h"
#include "ctkErrorLogLevel.h"

#include <QSignalSpy>
#include <QTest>

/// A target with a boolean property and its change signal, like a check box.
class ctkBooleanMapperTarget : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool checked READ isChecked WRITE setChecked NOTIFY toggled)
public:
  bool isChecked() const { return this->Checked; }
public slots:
  void setChecked(bool checked)
  {
    // Returning before the emit keeps toggled() for real changes: writing false to an unchecked
    // target emits nothing.
    if (checked == this->Checked)
    {
      return;
    }
    // Stored before the emit, so a slot that reads isChecked() sees the new value.
    this->Checked = checked;
    emit toggled(checked);
  }
signals:
  void toggled(bool checked);

private:
  bool Checked = false;
};

class ctkBooleanMapperTest : public QObject
{
  Q_OBJECT
private slots:
  void valueAsInt_data();
  void valueAsInt();
  void signalsEmitted();
  void complementAndString();
  void logLevelNames_data();
  void logLevelNames();
  void logLevelMetaTypes();
};

//-----------------------------------------------------------------------------
void ctkBooleanMapperTest::valueAsInt_data()
{
  QTest::addColumn<int>("trueValue");
  QTest::addColumn<int>("falseValue");
  QTest::addColumn<int>("written");
  QTest::addColumn<bool>("expectedChecked");
  QTest::newRow("restart box: -1 checks") << -1 << 1024 << -1 << true;
  QTest::newRow("restart box: 1024 unchecks") << -1 << 1024 << 1024 << false;
  QTest::newRow("scene close box: 0 unchecks") << -1 << 0 << 0 << false;
  // 7 is neither of the two values. The target becomes unchecked and valueAsInt() then reads 1024,
  // not 7.
  QTest::newRow("any other value unchecks") << -1 << 1024 << 7 << false;
  QTest::newRow("default values") << 1 << 0 << 1 << true;
}

void ctkBooleanMapperTest::valueAsInt()
{
  QFETCH(int, trueValue);
  QFETCH(int, falseValue);
  QFETCH(int, written);
  QFETCH(bool, expectedChecked);
  ctkBooleanMapperTarget target;
  // Starting from the opposite state forces the write to change the target; otherwise the check
  // could pass without any effect.
  target.setChecked(!expectedChecked);
  // The mapper becomes a child of the target, which deletes it at the end of the test.
  auto* mapper = new ctkBooleanMapper(&target, "checked", SIGNAL(toggled(bool)));
  QCOMPARE(mapper->parent(), &target);
  mapper->setTrueValue(trueValue);
  mapper->setFalseValue(falseValue);
  mapper->setValueAsInt(written);
  QCOMPARE(target.isChecked(), expectedChecked);
  QCOMPARE(mapper->valueAsInt(), expectedChecked ? trueValue : falseValue);
  // Reading through the property system, as settings panels do.
  QCOMPARE(mapper->property("valueAsInt").toInt(), expectedChecked ? trueValue : falseValue);
}

//-----------------------------------------------------------------------------
void ctkBooleanMapperTest::signalsEmitted()
{
  ctkBooleanMapperTarget target;
  // This mapper is on the stack. It is declared after the target, so it is destroyed first and the
  // target never deletes it as a child.
  ctkBooleanMapper mapper(&target, "checked", SIGNAL(toggled(bool)));
  // Detaching and reattaching the parent must not break the mapping, which the steps below then
  // use.
  mapper.setParent(nullptr);
  mapper.setParent(&target);
  mapper.setTrueValue(-1);
  mapper.setFalseValue(1024);
  // The spies start after the values are set, so signals from those setters would not be counted.
  QSignalSpy intSpy(&mapper, SIGNAL(valueAsIntChanged(int)));
  QSignalSpy valueSpy(&mapper, SIGNAL(valueChanged(bool)));
  QSignalSpy complementSpy(&mapper, SIGNAL(complementChanged(bool)));

  // False to true gives -1 for the int, true for the value and false for the complement.
  target.setChecked(true);
  QCOMPARE(intSpy.count(), 1);
  QCOMPARE(intSpy.at(0).at(0).toInt(), -1);
  QCOMPARE(valueSpy.at(0).at(0).toBool(), true);
  QCOMPARE(complementSpy.at(0).at(0).toBool(), false);

  mapper.toggle();
  QCOMPARE(target.isChecked(), false);
  QCOMPARE(intSpy.count(), 2);
  QCOMPARE(intSpy.at(1).at(0).toInt(), 1024);

  // Writing the value already held changes nothing.
  mapper.setValueAsInt(1024);
  QCOMPARE(intSpy.count(), 2);
  mapper.setParent(nullptr);
}

//-----------------------------------------------------------------------------
void ctkBooleanMapperTest::complementAndString()
{
  ctkBooleanMapperTarget target;
  auto* mapper = new ctkBooleanMapper(&target, "checked", SIGNAL(toggled(bool)));
  QCOMPARE(mapper->propertyName(), QByteArray("checked"));
  // No string values are set yet, so the unchecked state reads as the default "0".
  QCOMPARE(mapper->valueAsString(), QString("0"));
  mapper->setTrueValue(QString("yes"));
  mapper->setFalseValue(QString("no"));
  mapper->setValueAsString("yes");
  QVERIFY(target.isChecked());
  QCOMPARE(mapper->valueAsString(), QString("yes"));
  QVERIFY(!mapper->complement());
  // A true complement means a false property, so the target is unchecked and the string goes from
  // "yes" to "no".
  mapper->setComplement(true);
  QVERIFY(!target.isChecked());
  QCOMPARE(mapper->valueAsString(), QString("no"));
}

//-----------------------------------------------------------------------------
void ctkBooleanMapperTest::logLevelNames_data()
{
  QTest::addColumn<int>("level");
  QTest::addColumn<QString>("name");
  // Each level is a single bit, so levels can be combined as flags, and the numbers rise with
  // severity up to Fatal.
  QTest::newRow("debug") << 0x8 << "Debug";
  QTest::newRow("info") << 0x10 << "Info";
  QTest::newRow("warning") << 0x20 << "Warning";
  QTest::newRow("error") << 0x40 << "Error";
  QTest::newRow("critical") << 0x80 << "Critical";
  QTest::newRow("fatal") << 0x100 << "Fatal";
  QTest::newRow("none") << 0x200 << "None";
}

void ctkBooleanMapperTest::logLevelNames()
{
  QFETCH(int, level);
  QFETCH(QString, name);
  QCOMPARE(ctkErrorLogLevel::logLevelAsString(ctkErrorLogLevel::LogLevel(level)), name);
  QCOMPARE(int(ctkErrorLogLevel::logLevelFromString(name)), level);
}

void ctkBooleanMapperTest::logLevelMetaTypes()
{
  // Names are case-sensitive: "warning" is not "Warning". A negative result marks an unknown name.
  QVERIFY(int(ctkErrorLogLevel::logLevelFromString("warning")) < 0);
  QVERIFY(int(ctkErrorLogLevel::logLevelFromString("")) < 0);
  // 0x30 is Info (0x10) and Warning (0x20) together, which is no single level and so has no name.
  QCOMPARE(ctkErrorLogLevel::logLevelAsString(ctkErrorLogLevel::LogLevel(0x30)), QString());
  QVERIFY(ctkErrorLogLevel::Error > ctkErrorLogLevel::Warning);
  QVERIFY(ctkErrorLogLevel::None > ctkErrorLogLevel::Fatal);
  // Looking a type up by its name succeeds only once it is registered under exactly that name.
  QVERIFY(QMetaType::type("ctkErrorLogLevel::LogLevels") != QMetaType::UnknownType);
  QVERIFY(QMetaType::type("ctkErrorLogLevel::LogLevel") != QMetaType::UnknownType);
  ctkErrorLogLevel::LogLevels levels = ctkErrorLogLevel::Warning | ctkErrorLogLevel::Error;
  QVariant stored = QVariant::fromValue(levels);
  QCOMPARE(stored.value<ctkErrorLogLevel::LogLevels>(), levels);
  QVERIFY(levels.testFlag(ctkErrorLogLevel::Error));
}

// The test object has no parent, so the caller takes ownership.
QObject* newBooleanMapperTest()
{
  return new ctkBooleanMapperTest;
}

#include "ctkBooleanMapperTest.moc"
