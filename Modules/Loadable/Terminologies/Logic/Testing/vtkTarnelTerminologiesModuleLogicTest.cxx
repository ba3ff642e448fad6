// Tests of the terminology logic: entries copy and validate, their text form
// reads back (codes holding the separators included) and refuses texts that
// are not entries, and nodes keep their entry and default entry.

#include "vtkTarnelTerminologiesModuleLogic.h"
#include "vtkTarnelTerminologyCategory.h"
#include "vtkTarnelTerminologyEntry.h"
#include "vtkTarnelTerminologyType.h"

#include <vtkKSDLModelNode.h>

#include <vtkNew.h>

#include <QtTest>

class vtkTarnelTerminologiesModuleLogicTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void entryCopyAndValidity();
  void textFormRoundTrip();
  void textFormRefused_data();
  void textFormRefused();
  void entriesOnNodes();
};

namespace
{
void fill(vtkTarnelTerminologyEntry* entry)
{
  entry->SetTerminologyContextName("Segmentation category and type");
  entry->GetCategoryObject()->SetValueSchemeMeaning("85756007", "SCT", "Tissue");
  entry->GetCategoryObject()->SetShowAnatomy(true);
  entry->GetTypeObject()->SetValueSchemeMeaning("108369006", "SCT", "Neoplasm | mass: left; right");
  entry->GetTypeObject()->SetRecommendedDisplayRGBValue(240, 10, 20);
  entry->GetTypeModifierObject()->SetValueSchemeMeaning("7771000", "SCT", "Left");
  entry->SetRegionContextName("Anatomic codes");
  entry->GetRegionObject()->SetValueSchemeMeaning("10200004", "SCT", "Liver");
}
} // namespace

void vtkTarnelTerminologiesModuleLogicTester::entryCopyAndValidity()
{
  vtkNew<vtkTarnelTerminologyEntry> entry;
  QVERIFY(!entry->IsValid());
  QVERIFY(entry->GetCategoryObject() && entry->GetRegionModifierObject());
  QVERIFY(!entry->GetTypeObject()->HasRecommendedDisplayColor());
  fill(entry);
  QVERIFY(entry->IsValid());
  vtkNew<vtkTarnelTerminologyEntry> copy;
  copy->Copy(entry);
  QVERIFY(copy->IsValid());
  QCOMPARE(QString(copy->GetTypeObject()->GetCodeMeaning()), QString("Neoplasm | mass: left; right"));
  QVERIFY(copy->GetCategoryObject()->GetShowAnatomy());
  QVERIFY(copy->GetTypeObject()->HasRecommendedDisplayColor());
  QCOMPARE(int(copy->GetTypeObject()->GetRecommendedDisplayRGBValue()[0]), 240);
  // The parts are copies, not shared.
  QVERIFY(copy->GetTypeObject() != entry->GetTypeObject());
  copy->Initialize();
  QVERIFY(!copy->IsValid());
  QVERIFY(copy->GetTypeObject()->IsEmpty());
  QVERIFY(entry->IsValid());
}

void vtkTarnelTerminologiesModuleLogicTester::textFormRoundTrip()
{
  vtkNew<vtkTarnelTerminologyEntry> entry;
  fill(entry);
  const std::string text = vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(entry);
  QVERIFY(!text.empty());
  vtkNew<vtkTarnelTerminologyEntry> read;
  QVERIFY(vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(text, read));
  QCOMPARE(QString::fromStdString(read->GetTerminologyContextName()), QString("Segmentation category and type"));
  QCOMPARE(QString::fromStdString(read->GetRegionContextName()), QString("Anatomic codes"));
  QCOMPARE(QString(read->GetCategoryObject()->GetCodeValue()), QString("85756007"));
  QCOMPARE(QString(read->GetTypeObject()->GetCodeMeaning()), QString("Neoplasm | mass: left; right"));
  QCOMPARE(QString(read->GetTypeModifierObject()->GetCodeMeaning()), QString("Left"));
  QCOMPARE(QString(read->GetRegionObject()->GetCodingSchemeDesignator()), QString("SCT"));
  QVERIFY(read->GetRegionModifierObject()->IsEmpty());
  QCOMPARE(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(read), text);
  QVERIFY(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(nullptr).empty());
}

void vtkTarnelTerminologiesModuleLogicTester::textFormRefused_data()
{
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << QString();
  QTest::newRow("plain words") << QString("Tissue");
  QTest::newRow("too few parts") << QString("ctx|1:SCT:Tissue|2:SCT:Mass");
  QTest::newRow("too many parts") << QString("a|1:S:M|2:S:M|::|r|::|::|extra");
  QTest::newRow("code without schemes") << QString("a|1|2:S:M|::|r|::|::");
}

void vtkTarnelTerminologiesModuleLogicTester::textFormRefused()
{
  QFETCH(QString, text);
  vtkNew<vtkTarnelTerminologyEntry> entry;
  fill(entry);
  QVERIFY(!vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(text.toStdString(), entry));
  // A refused text leaves no half-read entry behind.
  QVERIFY(!entry->IsValid());
  QVERIFY(entry->GetTypeObject()->IsEmpty());
  QVERIFY(!vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry("", nullptr));
}

void vtkTarnelTerminologiesModuleLogicTester::entriesOnNodes()
{
  vtkNew<vtkKSDLModelNode> node;
  QVERIFY(vtkTarnelTerminologiesModuleLogic::GetTerminologyEntryAsString(node).empty());
  QVERIFY(vtkTarnelTerminologiesModuleLogic::GetTerminologyEntryAsString(nullptr).empty());
  vtkTarnelTerminologiesModuleLogic::SetTerminologyEntryAsString(node, "entry text");
  vtkTarnelTerminologiesModuleLogic::SetDefaultTerminologyEntryAsString(node, "default text");
  QCOMPARE(QString::fromStdString(vtkTarnelTerminologiesModuleLogic::GetTerminologyEntryAsString(node)),
    QString("entry text"));
  QCOMPARE(QString::fromStdString(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntryAsString(node)),
    QString("default text"));
  QCOMPARE(QString(node->GetAttribute("Terminologies.TerminologyEntry")), QString("entry text"));
  vtkTarnelTerminologiesModuleLogic::SetTerminologyEntryAsString(node, "");
  QVERIFY(!node->GetAttribute("Terminologies.TerminologyEntry"));
  QCOMPARE(QString::fromStdString(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntryAsString(node)),
    QString("default text"));
  vtkTarnelTerminologiesModuleLogic::SetTerminologyEntryAsString(nullptr, "ignored");
}

QTEST_GUILESS_MAIN(vtkTarnelTerminologiesModuleLogicTester)
#include "vtkTarnelTerminologiesModuleLogicTest.moc"
