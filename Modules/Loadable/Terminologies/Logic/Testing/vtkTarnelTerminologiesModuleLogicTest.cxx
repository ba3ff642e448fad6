// Tests of the terminology logic: entries copy and validate, their text form
// reads back (codes holding the separators included) and refuses texts that
// are not entries, nodes keep their entry and default entry; the shipped
// contexts are loaded and browsed from category to type to modifier and by
// anatomic region, user files load (and replace a context of the same name),
// damaged files add nothing, the stored contexts folder is read, entries are
// found in terminologies and colour tables and completed from them.

#include "vtkTarnelTerminologiesModuleLogic.h"
#include "vtkTarnelTerminologyCategory.h"
#include "vtkTarnelTerminologyEntry.h"
#include "vtkTarnelTerminologyType.h"

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkNew.h>
#include <vtkStringArray.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using CodeIdentifier = vtkTarnelTerminologiesModuleLogic::CodeIdentifier;

// Exercises the terminology logic through Qt Test, which runs the private slots in declaration
// order and feeds a slot from its namesake ending in _data, once per row. The helpers in the two
// unnamed namespaces supply filled entries, JSON texts and a counter of modified events; tests
// write the texts into a temporary folder, load them and browse the result. Tests that need loaded
// contexts build their own logic object, so no slot relies on what an earlier one loaded. The
// shared state is VTK's process-wide message switch, turned off before the first test.
class vtkTarnelTerminologiesModuleLogicTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void entryCopyAndValidity();
  void textFormRoundTrip();
  void textFormRefused_data();
  void textFormRefused();
  void entriesOnNodes();
  void entryEmptiness_data();
  void entryEmptiness();
  void entryObjectsOnNodes();

  // Qt Test finds this slot by its name and runs it once before the first test, so its place in
  // the middle of the list does not delay it.
  void initTestCase();
  void shippedContexts();
  void browseCategoryTypeModifier();
  void browseRegions();
  void search_data();
  void search();
  void userFileLoadsAndReplaces();
  void loadContextTellsTheKind();
  void damagedFiles_data();
  void damagedFiles();
  void storedContextsFolder();
  void lookupsLeaveObjectsWhenNotFound();
  void findTerminologyOfEntry();
  void findColorTableOfEntry();
  void completeEntry();
  void loadedEntryRoundTripsThroughText();
  void infoString();
};

namespace
{
// Fills six of the seven parts of an entry and leaves the region modifier empty, so the tests that
// use it also cover an empty part. It writes through the getters without a null check, relying on
// a new entry already owning its part objects.
void fill(vtkTarnelTerminologyEntry* entry)
{
  entry->SetTerminologyContextName("Segmentation category and type");
  // The order here is value, scheme, meaning, while the CodeIdentifier constructor takes scheme,
  // value, meaning. All three are texts, so a swap compiles and then simply finds nothing.
  entry->GetCategoryObject()->SetValueSchemeMeaning("85756007", "SCT", "Tissue");
  // The flag and the colour below are not codes. They are set so that the copy test can see that a
  // copy carries more than the codes and meanings.
  entry->GetCategoryObject()->SetShowAnatomy(true);
  // The meaning holds the separators of the text form on purpose: a bar between the parts of an
  // entry and a colon between the fields of a code. It must keep them, or the round trip no longer
  // tests how they are protected.
  entry->GetTypeObject()->SetValueSchemeMeaning("108369006", "SCT", "Neoplasm | mass: left; right");
  entry->GetTypeObject()->SetRecommendedDisplayRGBValue(240, 10, 20);
  entry->GetTypeModifierObject()->SetValueSchemeMeaning("7771000", "SCT", "Left");
  entry->SetRegionContextName("Anatomic codes");
  entry->GetRegionObject()->SetValueSchemeMeaning("10200004", "SCT", "Liver");
}
} // namespace

// Validity depends on the content, not on the part objects: a new entry has its parts and is still
// invalid, and becomes valid once fill has set its codes. The test then copies the entry and
// empties the copy to show that neither object affects the other.
void vtkTarnelTerminologiesModuleLogicTester::entryCopyAndValidity()
{
  vtkNew<vtkTarnelTerminologyEntry> entry;
  QVERIFY(!entry->IsValid());
  QVERIFY(entry->GetCategoryObject() && entry->GetRegionModifierObject());
  // Having no colour is a state of its own, so callers have to ask for it before they use the RGB
  // values.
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
  // Emptying the copy while the original stays valid shows independence by behaviour; the pointer
  // comparison above shows it for the type object.
  copy->Initialize();
  QVERIFY(!copy->IsValid());
  QVERIFY(copy->GetTypeObject()->IsEmpty());
  QVERIFY(entry->IsValid());
}

// Writes an entry, reads the text into a fresh entry and writes that again. The field checks show
// that the text was decoded properly, and the comparison of the two texts covers whatever else the
// text holds.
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
  // If the bar in this meaning were written as it is, the text would split into eight parts
  // instead of seven and be refused as in the row "too many parts" below. So the meaning has to be
  // protected on writing and restored on reading.
  QCOMPARE(QString(read->GetTypeObject()->GetCodeMeaning()), QString("Neoplasm | mass: left; right"));
  QCOMPARE(QString(read->GetTypeModifierObject()->GetCodeMeaning()), QString("Left"));
  QCOMPARE(QString(read->GetRegionObject()->GetCodingSchemeDesignator()), QString("SCT"));
  // An empty code still takes its place in the text and has to read back as an empty object, not
  // as a code with blank fields that counts as filled.
  QVERIFY(read->GetRegionModifierObject()->IsEmpty());
  QCOMPARE(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(read), text);
  // A null entry gives an empty text, which the reader in turn refuses.
  QVERIFY(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(nullptr).empty());
}

// A good text has seven parts between bars: terminology name, category, type, type modifier,
// region context name, region, region modifier. A code is value:scheme:meaning, and two bare
// colons stand for an empty code.
void vtkTarnelTerminologiesModuleLogicTester::textFormRefused_data()
{
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << QString();
  QTest::newRow("plain words") << QString("Tissue");
  // Three parts: the text stops after the type. The parts after it may be empty but may not be
  // left out.
  QTest::newRow("too few parts") << QString("ctx|1:SCT:Tissue|2:SCT:Mass");
  // The first seven parts are well formed and the eighth, "extra", is one too many. Surplus text
  // is refused rather than ignored.
  QTest::newRow("too many parts") << QString("a|1:S:M|2:S:M|::|r|::|::|extra");
  // The count of seven is right here, but the category is a bare "1" without its two colons, so
  // the refusal has to come from reading the code itself.
  QTest::newRow("code without schemes") << QString("a|1|2:S:M|::|r|::|::");
}

void vtkTarnelTerminologiesModuleLogicTester::textFormRefused()
{
  QFETCH(QString, text);
  vtkNew<vtkTarnelTerminologyEntry> entry;
  // The entry starts out filled and valid. Without this the checks below would also pass for a
  // reader that refuses the text but leaves the old content in place.
  fill(entry);
  QVERIFY(!vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(text.toStdString(), entry));
  // A refused text leaves no half-read entry behind.
  QVERIFY(!entry->IsValid());
  QVERIFY(entry->GetTypeObject()->IsEmpty());
  QVERIFY(!vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry("", nullptr));
}

// A node carries two separate texts, its own entry and a default one. The functions here store and
// return them without parsing, which is why plain words serve as test values; the parsing variants
// are tested in entryObjectsOnNodes.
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
  // This fixes the attribute name itself. Renaming it inside the logic would keep setter and
  // getter in agreement, but nodes that already carry the old attribute would lose their entry.
  QCOMPARE(QString(node->GetAttribute("Terminologies.TerminologyEntry")), QString("entry text"));
  // An empty text removes the attribute: the node then returns null for it, not an empty string.
  // The default entry is stored apart and has to survive this.
  vtkTarnelTerminologiesModuleLogic::SetTerminologyEntryAsString(node, "");
  QVERIFY(!node->GetAttribute("Terminologies.TerminologyEntry"));
  QCOMPARE(QString::fromStdString(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntryAsString(node)),
    QString("default text"));
  // Setting an entry on a null node has no effect; the line passes by returning.
  vtkTarnelTerminologiesModuleLogic::SetTerminologyEntryAsString(nullptr, "ignored");
}

// A row names the single part to set, and the test turns that name into a setter call. A new row
// therefore needs a matching branch in entryEmptiness.
void vtkTarnelTerminologiesModuleLogicTester::entryEmptiness_data()
{
  QTest::addColumn<QString>("part");
  QTest::addColumn<bool>("empty");
  QTest::newRow("nothing") << "" << true;
  QTest::newRow("terminology name") << "context" << false;
  QTest::newRow("region context name") << "regionContext" << false;
  QTest::newRow("type modifier") << "typeModifier" << false;
  QTest::newRow("region modifier") << "regionModifier" << false;
}

// One filled part is enough to make an entry not empty, even a mere context name. This is weaker
// than being valid: an entry can be neither empty nor valid.
void vtkTarnelTerminologiesModuleLogicTester::entryEmptiness()
{
  QFETCH(QString, part);
  QFETCH(bool, empty);
  vtkNew<vtkTarnelTerminologyEntry> entry;
  // The row "nothing" matches none of the branches and leaves the entry as created. A misspelt
  // part name in a row that expects false fails the comparison below, since the entry would then
  // still be empty.
  if (part == "context")
  {
    entry->SetTerminologyContextName("T");
  }
  else if (part == "regionContext")
  {
    entry->SetRegionContextName("R");
  }
  else if (part == "typeModifier")
  {
    entry->GetTypeModifierObject()->SetValueSchemeMeaning("7771000", "SCT", "Left");
  }
  else if (part == "regionModifier")
  {
    entry->GetRegionModifierObject()->SetValueSchemeMeaning("7771000", "SCT", "Left");
  }
  QCOMPARE(entry->IsEmpty(), empty);
  // Clearing has to reach the context names and the modifiers as well, whichever of them the row
  // has set.
  entry->Initialize();
  QVERIFY(entry->IsEmpty());
}

// Follows one node through its states: no entry, a default only, its own entry, and a text that
// cannot be parsed. In the states without a usable entry the call returns false and the entry
// object passed in is emptied.
void vtkTarnelTerminologiesModuleLogicTester::entryObjectsOnNodes()
{
  vtkNew<vtkTarnelTerminologyEntry> filled;
  fill(filled);
  const std::string text = vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(filled);
  vtkNew<vtkKSDLModelNode> node;
  vtkNew<vtkTarnelTerminologyEntry> entry;
  // Filled first so that the emptying below is visible; a new entry would be empty anyway.
  fill(entry);
  // Nothing on the node: false, and the entry is emptied.
  QVERIFY(!vtkTarnelTerminologiesModuleLogic::GetTerminologyEntry(node, entry));
  QVERIFY(entry->IsEmpty());
  vtkTarnelTerminologiesModuleLogic::SetDefaultTerminologyEntryAsString(node, text);
  // The default is no fallback: a node that has a default but no entry of its own still returns
  // false here. A caller that wants the default has to ask for it, as the next line does.
  QVERIFY(!vtkTarnelTerminologiesModuleLogic::GetTerminologyEntry(node, entry));
  QVERIFY(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntry(node, entry));
  QCOMPARE(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(entry), text);
  vtkTarnelTerminologiesModuleLogic::SetTerminologyEntryAsString(node, text);
  // A fresh object is used because the one above already holds the same content from the default
  // entry, and could not show that this call filled it.
  vtkNew<vtkTarnelTerminologyEntry> own;
  QVERIFY(vtkTarnelTerminologiesModuleLogic::GetTerminologyEntry(node, own));
  QCOMPARE(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(own), text);
  // A text that is not an entry.
  vtkTarnelTerminologiesModuleLogic::SetTerminologyEntryAsString(node, "not an entry");
  QVERIFY(!vtkTarnelTerminologiesModuleLogic::GetTerminologyEntry(node, own));
  // The object held a good entry a moment ago, so this shows that a text that fails to parse also
  // clears the old content.
  QVERIFY(own->IsEmpty());
  QVERIFY(!vtkTarnelTerminologiesModuleLogic::GetTerminologyEntry(nullptr, own));
  QVERIFY(!vtkTarnelTerminologiesModuleLogic::GetTerminologyEntry(node, nullptr));
}

namespace
{
// Scheme and value are what the lookups compare; the meaning serves readers of the test. These
// codes occur in the shipped contexts, and several of them in the small user files below as well.
const CodeIdentifier Tissue("SCT", "85756007", "Tissue");
const CodeIdentifier Anatomy("SCT", "123037004", "Anatomical Structure");
const CodeIdentifier Altered("SCT", "49755003", "Morphologically Altered Structure");
const CodeIdentifier Kidney("SCT", "64033007", "Kidney");
const CodeIdentifier Liver("SCT", "10200004", "Liver");
const CodeIdentifier Left("SCT", "7771000", "Left");
const CodeIdentifier Neoplasm("SCT", "108369006", "Neoplasm");

// Reduces codes to their meanings in the order given, so a QCOMPARE with an expected list checks
// the order and the number of the items along with their names.
QStringList meanings(const std::vector<CodeIdentifier>& codes)
{
  QStringList list;
  for (const CodeIdentifier& code : codes)
  {
    list << QString::fromStdString(code.CodeMeaning);
  }
  return list;
}

QStringList names(const std::vector<std::string>& list)
{
  QStringList result;
  for (const std::string& name : list)
  {
    result << QString::fromStdString(name);
  }
  return result;
}

// Returns false when the file cannot be opened or is not written in full. The file closes as the
// function returns, so the content is on disk before the logic opens it, and opening for writing
// drops the old content, which lets a test overwrite a file under the same path.
bool writeFile(const QString& path, const QByteArray& content)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

/// A small terminology of the user: one category holding a type of the
/// shipped terminology with another colour and label, and a type with a
/// modifier but no colour.
QByteArray userTerminology(const char* name = "User terminology", const char* typeMeaning = "Liver")
{
  // Name and meaning are pasted into the JSON as they are, so they may not hold quotes or
  // backslashes. The rows of damagedFiles_data search this text for exact pieces, spaces included:
  // after a change of layout a replacement may find nothing, and its row then loads a good file
  // and fails.
  return QByteArray(R"({
  "$schema": "https://example.org/segment-context-schema.json#",
  "SegmentationCategoryTypeContextName": ")") +
         name + R"(",
  "SegmentationCodes": { "Category": [
    { "CodingSchemeDesignator": "SCT", "CodeValue": "123037004", "CodeMeaning": "Anatomical Structure",
      "showAnatomy": "false",
      "Type": [
        { "CodingSchemeDesignator": "SCT", "CodeValue": "10200004", "CodeMeaning": ")" +
         typeMeaning + R"(",
          "customLabel": "hepar", "recommendedDisplayRGBValue": [10, 20, 30] },
        { "CodingSchemeDesignator": "SCT", "CodeValue": "64033007", "CodeMeaning": "Kidney",
          "Modifier": [ { "CodingSchemeDesignator": "SCT", "CodeValue": "7771000", "CodeMeaning": "Left" } ] }
      ] } ] } })";
}

// The smallest region context: a name and one region without modifiers. Its list sits under
// AnatomicCodes and AnatomicRegion where a terminology has SegmentationCodes and Category, so
// neither file can pass for the other.
QByteArray userRegions()
{
  return R"({ "$schema": "https://example.org/anatomic-context-schema.json#",
  "AnatomicContextName": "User regions",
  "AnatomicCodes": { "AnatomicRegion": [
    { "CodingSchemeDesignator": "SCT", "CodeValue": "10200004", "CodeMeaning": "Liver" } ] } })";
}

// Counts the modified events of one object from the moment the counter is created. The observer
// keeps a plain pointer to the counter and is not removed, so the counter has to stay where it was
// built, and the object must not be modified after the counter is gone. The tests create both in
// the same function, the object first.
struct ModifiedCounter
{
  ModifiedCounter(vtkObject* object)
  {
    this->Callback->SetClientData(this);
    // VTK takes a plain function pointer here, which a lambda can become only if it captures
    // nothing. The counter therefore arrives through the client data set above.
    this->Callback->SetCallback(
      [](vtkObject*, unsigned long, void* clientData, void*) { ++static_cast<ModifiedCounter*>(clientData)->Count; });
    object->AddObserver(vtkCommand::ModifiedEvent, this->Callback);
  }
  vtkNew<vtkCallbackCommand> Callback;
  int Count = 0;
};
} // namespace

void vtkTarnelTerminologiesModuleLogicTester::initTestCase()
{
  // Refused files are reported through the VTK error output.
  vtkObject::GlobalWarningDisplayOff();
}

// Creating the logic is enough to have the shipped contexts: one terminology and one region
// context, loaded without any further call. The checks on their content use lower bounds, so the
// shipped files can grow without breaking the test.
void vtkTarnelTerminologiesModuleLogicTester::shippedContexts()
{
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  std::vector<std::string> terminologies;
  logic->GetLoadedTerminologyNames(terminologies);
  QCOMPARE(names(terminologies), QStringList() << vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName());
  std::vector<std::string> regionContexts;
  logic->GetLoadedRegionContextNames(regionContexts);
  QCOMPARE(names(regionContexts), QStringList() << vtkTarnelTerminologiesModuleLogic::GetDefaultRegionContextName());
  QVERIFY(logic->IsTerminologyContextLoaded(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName()));
  QVERIFY(!logic->IsTerminologyContextLoaded("No such terminology"));
  QVERIFY(logic->IsRegionContextLoaded(vtkTarnelTerminologiesModuleLogic::GetDefaultRegionContextName()));
  // The same lists for scripts.
  vtkNew<vtkStringArray> array;
  // The overload that takes a VTK array has to give the same single name as the one that takes a
  // std::vector.
  logic->GetLoadedTerminologyNames(array);
  QCOMPARE(int(array->GetNumberOfValues()), 1);
  QCOMPARE(QString::fromStdString(array->GetValue(0)),
    QString(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName()));

  // Every category has types; every type has a code, a label and a colour.
  std::vector<CodeIdentifier> categories;
  // An empty search text means no filter, so this returns the complete list of categories.
  QVERIFY(logic->FindCategoriesInTerminology(terminologies[0], categories, ""));
  QVERIFY(categories.size() >= 4);
  int types = 0;
  for (const CodeIdentifier& category : categories)
  {
    std::vector<CodeIdentifier> typeCodes;
    vtkNew<vtkCollection> typeObjects;
    // Codes and objects come from the same call and belong together by index: object i describes
    // code i. The sizes are compared before the loop, so typeCodes[i] stays within range.
    QVERIFY(logic->FindTypesInTerminologyCategory(terminologies[0], category, typeCodes, "", typeObjects));
    // The category's meaning is the failure message; without it the loop would not tell which
    // category has no types.
    QVERIFY2(!typeCodes.empty(), category.CodeMeaning.c_str());
    QCOMPARE(typeObjects->GetNumberOfItems(), int(typeCodes.size()));
    for (int i = 0; i < typeObjects->GetNumberOfItems(); ++i)
    {
      vtkTarnelTerminologyType* type = vtkTarnelTerminologyType::SafeDownCast(typeObjects->GetItemAsObject(i));
      // SafeDownCast gives null for an object of another class, and a failed QVERIFY leaves the
      // test function, so the lines below do not run on a null pointer.
      QVERIFY(type);
      QCOMPARE(QString(type->GetCodeValue()), QString::fromStdString(typeCodes[i].CodeValue));
      QCOMPARE(QString(type->GetCodingSchemeDesignator()), QString("SCT"));
      QVERIFY(!type->GetLabel().empty());
      QVERIFY2(type->HasRecommendedDisplayColor(), type->GetCodeMeaning());
      ++types;
    }
  }
  // The sum runs over the categories, so a type listed in two of them counts twice.
  QVERIFY(types >= 40);
}

// Walks down the shipped terminology from category to type to modifier, then tries codes that are
// not there. A lookup that fails returns false, whereas a type that exists but has no modifiers
// returns true with an empty list.
void vtkTarnelTerminologiesModuleLogicTester::browseCategoryTypeModifier()
{
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  const std::string name = vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName();
  std::vector<CodeIdentifier> categories;
  QVERIFY(logic->FindCategoriesInTerminology(name, categories, ""));
  QVERIFY(meanings(categories).contains("Tissue"));
  QVERIFY(meanings(categories).contains("Anatomical Structure"));
  QVERIFY(meanings(categories).contains("Morphologically Altered Structure"));

  vtkNew<vtkTarnelTerminologyCategory> category;
  QVERIFY(logic->GetCategoryInTerminology(name, Tissue, category));
  QVERIFY(category->GetShowAnatomy());
  // The same object is filled again, and its flag has to go from true to false. A lookup that set
  // the flag only when it is true would leave the value of the tissue category behind.
  QVERIFY(logic->GetCategoryInTerminology(name, Anatomy, category));
  QVERIFY(!category->GetShowAnatomy());
  QCOMPARE(QString(category->GetCodeMeaning()), QString("Anatomical Structure"));

  std::vector<CodeIdentifier> types;
  QVERIFY(logic->FindTypesInTerminologyCategory(name, Anatomy, types, ""));
  QVERIFY(meanings(types).contains("Liver"));
  QVERIFY(meanings(types).contains("Kidney"));
  QVERIFY(!meanings(types).contains("Neoplasm"));

  // The liver: no modifiers, its label and colour.
  vtkNew<vtkTarnelTerminologyType> type;
  QVERIFY(logic->GetTypeInTerminologyCategory(name, Anatomy, Liver, type));
  QCOMPARE(QString(type->GetCodeMeaning()), QString("Liver"));
  QCOMPARE(QString::fromStdString(type->GetLabel()), QString("liver"));
  QVERIFY(!type->GetHasModifiers());
  QCOMPARE(int(type->GetRecommendedDisplayRGBValue()[0]), 221);
  QCOMPARE(int(type->GetRecommendedDisplayRGBValue()[1]), 130);
  QCOMPARE(int(type->GetRecommendedDisplayRGBValue()[2]), 101);
  std::vector<CodeIdentifier> modifiers;
  QVERIFY(logic->GetTypeModifiersInTerminologyType(name, Anatomy, Liver, modifiers));
  // The call succeeds because the liver exists; the empty list says that it has no modifiers.
  QVERIFY(modifiers.empty());

  // The kidney: right, left and both.
  QVERIFY(logic->GetTypeInTerminologyCategory(name, Anatomy, Kidney, type));
  QVERIFY(type->GetHasModifiers());
  QVERIFY(logic->GetTypeModifiersInTerminologyType(name, Anatomy, Kidney, modifiers));
  // The comparison includes the order, so the modifiers have to come out as right, left, bilateral
  // and not sorted by name.
  QCOMPARE(meanings(modifiers), QStringList() << "Right"
                                              << "Left"
                                              << "Bilateral");
  vtkNew<vtkTarnelTerminologyType> modifier;
  // Modifiers are returned in the same class as types, but the tree ends here, so a modifier
  // reports none of its own.
  QVERIFY(logic->GetTypeModifierInTerminologyType(name, Anatomy, Kidney, Left, modifier));
  QCOMPARE(QString(modifier->GetCodeValue()), QString("7771000"));
  QVERIFY(!modifier->GetHasModifiers());

  // A type is found only in its own category.
  QVERIFY(!logic->GetTypeInTerminologyCategory(name, Tissue, Kidney, type));
  QVERIFY(!logic->FindTypesInTerminologyCategory(name, CodeIdentifier("SCT", "1", "None"), types, ""));
  // The list still held the anatomical types from the search above. A failed search has to empty
  // it, so that a caller ignoring the return value does not show stale items; the categories below
  // are treated alike.
  QVERIFY(types.empty());
  QVERIFY(!logic->FindCategoriesInTerminology("No such terminology", categories, ""));
  QVERIFY(categories.empty());
  // Only designator and value identify an item.
  QVERIFY(logic->GetTypeInTerminologyCategory(name, Anatomy, CodeIdentifier("SCT", "10200004", "Hepar"), type));
  // The lookup asked for "Hepar" and the object says "Liver": the meaning comes from the loaded
  // context, not from the identifier passed in. With the same value under another scheme, as in
  // the next line, nothing is found.
  QCOMPARE(QString(type->GetCodeMeaning()), QString("Liver"));
  QVERIFY(!logic->GetTypeInTerminologyCategory(name, Anatomy, CodeIdentifier("SRT", "10200004", "Liver"), type));
}

// Region contexts have no category level, so a region is found by context name and code alone.
// Otherwise the lookups keep the rules of browseCategoryTypeModifier, down to emptying the list
// when the context is unknown.
void vtkTarnelTerminologiesModuleLogicTester::browseRegions()
{
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  const std::string name = vtkTarnelTerminologiesModuleLogic::GetDefaultRegionContextName();
  std::vector<CodeIdentifier> regions;
  QVERIFY(logic->FindRegionsInRegionContext(name, regions, ""));
  QVERIFY(meanings(regions).contains("Liver"));
  QVERIFY(meanings(regions).contains("Kidney"));
  vtkNew<vtkTarnelTerminologyType> region;
  QVERIFY(logic->GetRegionInRegionContext(name, Kidney, region));
  QVERIFY(region->GetHasModifiers());
  std::vector<CodeIdentifier> modifiers;
  QVERIFY(logic->GetRegionModifiersInRegion(name, Kidney, modifiers));
  QCOMPARE(meanings(modifiers), QStringList() << "Right"
                                              << "Left"
                                              << "Bilateral");
  vtkNew<vtkTarnelTerminologyType> modifier;
  QVERIFY(logic->GetRegionModifierInRegion(name, Kidney, Left, modifier));
  QCOMPARE(QString(modifier->GetCodeMeaning()), QString("Left"));
  QVERIFY(logic->GetRegionInRegionContext(name, Liver, region));
  QVERIFY(!region->GetHasModifiers());
  QVERIFY(logic->GetRegionModifiersInRegion(name, Liver, modifiers));
  QVERIFY(modifiers.empty());
  // The code for left exists, but the liver has no modifiers, so the lookup fails. A modifier is
  // sought within its region and not in the context as a whole.
  QVERIFY(!logic->GetRegionModifierInRegion(name, Liver, Left, modifier));
  QVERIFY(!logic->FindRegionsInRegionContext("No such context", regions, ""));
  QVERIFY(regions.empty());
}

// The expected lists are complete, so a row also fails when the search returns too much. They
// depend on the shipped terminology: another anatomical type with "gland" in its meaning would
// have to be added to the row "several".
void vtkTarnelTerminologiesModuleLogicTester::search_data()
{
  QTest::addColumn<QString>("category");
  QTest::addColumn<QString>("search");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("start of a meaning") << "123037004"
                                      << "liv" << (QStringList() << "Liver");
  QTest::newRow("letter case ignored") << "123037004"
                                       << "LIVER" << (QStringList() << "Liver");
  QTest::newRow("inside a meaning") << "123037004"
                                    << "intestine" << (QStringList() << "Small intestine");
  QTest::newRow("several") << "123037004"
                           << "gland"
                           << (QStringList() << "Thyroid gland"
                                             << "Adrenal gland");
  // "tumor" does not occur in the meaning "Neoplasm"; it is the label of that type. The row passes
  // only if labels are searched as well as meanings.
  QTest::newRow("label") << "49755003"
                         << "tumor" << (QStringList() << "Neoplasm");
  QTest::newRow("nothing matches") << "123037004"
                                   << "zzz" << QStringList();
}

void vtkTarnelTerminologiesModuleLogicTester::search()
{
  QFETCH(QString, category);
  QFETCH(QString, search);
  QFETCH(QStringList, expected);
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  std::vector<CodeIdentifier> types;
  // The call has to return true even in the row "nothing matches": an existing category with no
  // hits is a success with an empty list. The identifier is built with an empty meaning, which the
  // lookup does not compare.
  QVERIFY(logic->FindTypesInTerminologyCategory(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName(),
    CodeIdentifier("SCT", category.toStdString(), ""), types, search.toStdString()));
  QCOMPARE(meanings(types), expected);
  // Categories and regions are searched alike.
  std::vector<CodeIdentifier> categories;
  QVERIFY(logic->FindCategoriesInTerminology(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName(), categories,
    "STRUCTURE"));
  // Two categories contain the word, and "Tissue" has to be left out. This check and the one on
  // regions do not use the row's values and simply repeat with each row.
  QCOMPARE(meanings(categories), QStringList() << "Anatomical Structure"
                                               << "Morphologically Altered Structure");
  std::vector<CodeIdentifier> regions;
  QVERIFY(logic->FindRegionsInRegionContext(vtkTarnelTerminologiesModuleLogic::GetDefaultRegionContextName(), regions,
    "kid"));
  QCOMPARE(meanings(regions), QStringList() << "Kidney");
}

// Loads a terminology, loads a changed one under the same name, then loads a region context, and
// follows the number of modified events along the way: 1, 2, 3. The two refused loads at the end
// must not raise it.
void vtkTarnelTerminologiesModuleLogicTester::userFileLoadsAndReplaces()
{
  QTemporaryDir folder;
  const QString path = folder.filePath("user.term.json");
  QVERIFY(writeFile(path, userTerminology()));
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  // The counter is created after the logic, so events from loading the shipped contexts are not
  // included and the count starts at zero.
  ModifiedCounter modified(logic);
  QCOMPARE(QString::fromStdString(logic->LoadTerminologyFromFile(path.toStdString())), QString("User terminology"));
  QCOMPARE(modified.Count, 1);
  std::vector<std::string> terminologies;
  logic->GetLoadedTerminologyNames(terminologies);
  // The new context comes after the shipped one. The order matters, because a search without
  // preferred names returns the first terminology that holds the entry.
  QCOMPARE(names(terminologies),
    QStringList() << vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName() << "User terminology");
  vtkNew<vtkTarnelTerminologyType> type;
  QVERIFY(logic->GetTypeInTerminologyCategory("User terminology", Anatomy, Liver, type));
  // A label under a key of another name ending in "Label" is read.
  QCOMPARE(QString::fromStdString(type->GetLabel()), QString("hepar"));
  QCOMPARE(int(type->GetRecommendedDisplayRGBValue()[2]), 30);
  // A type without colour has none; a category flag written as text is read.
  QVERIFY(logic->GetTypeInTerminologyCategory("User terminology", Anatomy, Kidney, type));
  // The object still carries the liver's colour from the lookup above. The kidney has no colour in
  // the file, so the lookup has to clear the old one and not merely skip it.
  QVERIFY(!type->HasRecommendedDisplayColor());
  QVERIFY(type->GetHasModifiers());
  vtkNew<vtkTarnelTerminologyCategory> category;
  QVERIFY(logic->GetCategoryInTerminology("User terminology", Anatomy, category));
  // The file gives this flag as the text "false". A reader that took any text that is not empty
  // for true would fail here.
  QVERIFY(!category->GetShowAnatomy());

  // The same name again replaces the context in its place.
  QVERIFY(writeFile(path, userTerminology("User terminology", "Hepar")));
  QCOMPARE(QString::fromStdString(logic->LoadTerminologyFromFile(path.toStdString())), QString("User terminology"));
  QCOMPARE(modified.Count, 2);
  logic->GetLoadedTerminologyNames(terminologies);
  // The names stay at two, the shipped one and the user's, so the second load replaced the context
  // instead of adding a twin. The list is passed in still holding the earlier names, so the getter
  // has to clear it before filling it.
  QCOMPARE(int(terminologies.size()), 2);
  QVERIFY(logic->GetTypeInTerminologyCategory("User terminology", Anatomy, Liver, type));
  QCOMPARE(QString(type->GetCodeMeaning()), QString("Hepar"));

  // A region context file.
  const QString regionsPath = folder.filePath("regions.json");
  QVERIFY(writeFile(regionsPath, userRegions()));
  QCOMPARE(QString::fromStdString(logic->LoadRegionContextFromFile(regionsPath.toStdString())),
    QString("User regions"));
  QVERIFY(logic->IsRegionContextLoaded("User regions"));
  // A terminology file is no region context, and the other way round.
  QVERIFY(logic->LoadRegionContextFromFile(path.toStdString()).empty());
  QVERIFY(logic->LoadTerminologyFromFile(regionsPath.toStdString()).empty());
  // Three loads succeeded and two were refused, so a refused file sends no modified event.
  QCOMPARE(modified.Count, 3);
}

// LoadContextFromFile accepts either kind and reports success as a bool, without saying which kind
// it found; the test asks for the names to see where the content went. Valid JSON of neither kind
// and a file that does not exist both return false.
void vtkTarnelTerminologiesModuleLogicTester::loadContextTellsTheKind()
{
  QTemporaryDir folder;
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  QVERIFY(writeFile(folder.filePath("a.json"), userTerminology()));
  QVERIFY(writeFile(folder.filePath("b.json"), userRegions()));
  QVERIFY(writeFile(folder.filePath("c.json"), R"({ "name": "neither" })"));
  QVERIFY(logic->LoadContextFromFile(folder.filePath("a.json").toStdString()));
  QVERIFY(logic->IsTerminologyContextLoaded("User terminology"));
  QVERIFY(logic->LoadContextFromFile(folder.filePath("b.json").toStdString()));
  QVERIFY(logic->IsRegionContextLoaded("User regions"));
  QVERIFY(!logic->LoadContextFromFile(folder.filePath("c.json").toStdString()));
  QVERIFY(!logic->LoadContextFromFile(folder.filePath("missing.json").toStdString()));
}

void vtkTarnelTerminologiesModuleLogicTester::damagedFiles_data()
{
  QTest::addColumn<QByteArray>("content");
  // Most rows change this good text in one place, so the refusal can be traced to that place. They
  // wrap it in a new QByteArray because replace changes the object it is called on.
  const QByteArray good = userTerminology();
  QTest::newRow("empty file") << QByteArray();
  QTest::newRow("not JSON") << QByteArray("Tissue, Bone, Liver");
  // Half of the text leaves its braces open, as an interrupted write would.
  QTest::newRow("cut short") << good.left(good.size() / 2);
  QTest::newRow("a list at the top") << QByteArray("[1, 2]");
  QTest::newRow("no name") << QByteArray(good).replace("SegmentationCategoryTypeContextName", "Name");
  QTest::newRow("empty name") << userTerminology("");
  // The quotes are part of the search text, so the longer key that holds the context name and also
  // contains the word Category is left alone.
  QTest::newRow("no category list") << QByteArray(good).replace("\"Category\"", "\"Categories\"");
  // The text stays valid JSON with one key exchanged, and just the liver loses its value. A single
  // bad type refuses the whole file; the kidney beside it is not loaded alone.
  QTest::newRow("a type without code value") << QByteArray(good).replace("\"CodeValue\": \"10200004\"", "\"X\": 1");
  // This fault lies at the deepest level, in the modifier of the second type, so the file has to
  // be checked to the bottom before anything is added.
  QTest::newRow("a modifier without designator") << QByteArray(good).replace(
    "\"CodingSchemeDesignator\": \"SCT\", \"CodeValue\": \"7771000\"", "\"CodeValue\": \"7771000\"");
  QTest::newRow("a colour of two numbers") << QByteArray(good).replace("[10, 20, 30]", "[10, 20]");
  // 300 lies above 255, the largest value of a colour component. It has to be refused, since
  // forcing it into a byte would turn it into 44.
  QTest::newRow("a colour out of range") << QByteArray(good).replace("[10, 20, 30]", "[10, 20, 300]");
  QTest::newRow("a colour of words") << QByteArray(good).replace("[10, 20, 30]", "[\"red\", 20, 30]");
  // Two replacements are needed: the first opens an object around the list of types, the second
  // closes it with one more brace. The result is valid JSON, so the refusal comes from the types
  // being an object and not from a syntax error.
  QTest::newRow("types not a list")
    << QByteArray(good).replace("\"Type\": [", "\"Type\": { \"a\": [").replace("] } ] } }", "] } } ] } }");
  // The JSON library throws on these (its stack limit, a value of another
  // type than asked for): refused all the same.
  QTest::newRow("nested 200000 deep") << QByteArray(200000, '[') + QByteArray(200000, ']');
  QTest::newRow("nested 200000 deep inside the codes") << QByteArray(good).replace("\"Category\": [",
    "\"Category\": " + QByteArray(200000, '[') + QByteArray(199999, ']') + ", [");
  // The context name is right and the codes are a text where an object is expected, so checking
  // the name alone is not enough to accept a file.
  QTest::newRow("codes that are a text") << QByteArray(
    "{\"SegmentationCategoryTypeContextName\": \"User terminology\", \"SegmentationCodes\": \"none\"}");
}

// Sends the damaged file through both ways of loading, the one for terminologies and the one that
// accepts either kind. Loading is all or nothing: no event is sent, the shipped terminology stays
// the only one, and the name that many rows still carry is not registered.
void vtkTarnelTerminologiesModuleLogicTester::damagedFiles()
{
  QFETCH(QByteArray, content);
  QTemporaryDir folder;
  const QString path = folder.filePath("damaged.json");
  QVERIFY(writeFile(path, content));
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  ModifiedCounter modified(logic);
  QVERIFY(logic->LoadTerminologyFromFile(path.toStdString()).empty());
  QVERIFY(!logic->LoadContextFromFile(path.toStdString()));
  // Nothing is added, nothing changes.
  QCOMPARE(modified.Count, 0);
  std::vector<std::string> terminologies;
  logic->GetLoadedTerminologyNames(terminologies);
  QCOMPARE(int(terminologies.size()), 1);
  QVERIFY(!logic->IsTerminologyContextLoaded("User terminology"));
}

// Setting the path is itself what loads the folder; no other call follows. The damaged file among
// the others must not keep the good ones from loading.
void vtkTarnelTerminologiesModuleLogicTester::storedContextsFolder()
{
  QTemporaryDir folder;
  QVERIFY(writeFile(folder.filePath("a.term.json"), userTerminology()));
  QVERIFY(writeFile(folder.filePath("b.json"), userRegions()));
  QVERIFY(writeFile(folder.filePath("c.json"), "damaged"));
  // The content is a good terminology, so it is the file name alone, without the .json ending,
  // that keeps this file out.
  QVERIFY(writeFile(folder.filePath("notes.txt"), userTerminology("Not a JSON file name")));
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  ModifiedCounter modified(logic);
  logic->SetUserContextsPath(folder.path().toStdString());
  QCOMPARE(QString::fromStdString(logic->GetUserContextsPath()), folder.path());
  QVERIFY(logic->IsTerminologyContextLoaded("User terminology"));
  QVERIFY(logic->IsRegionContextLoaded("User regions"));
  QVERIFY(!logic->IsTerminologyContextLoaded("Not a JSON file name"));
  // A lower bound on purpose: the test does not fix whether the folder causes one event in all or
  // one for each file.
  QVERIFY(modified.Count >= 1);
  std::vector<std::string> terminologies;
  logic->GetLoadedTerminologyNames(terminologies);
  QCOMPARE(int(terminologies.size()), 2);
  // A folder that does not exist yet loads nothing.
  vtkNew<vtkTarnelTerminologiesModuleLogic> other;
  other->SetUserContextsPath(folder.filePath("Terminologies").toStdString());
  other->GetLoadedTerminologyNames(terminologies);
  // The list came in with two names from the first logic. One name afterwards shows that the
  // getter replaces the content, and that the two logic objects do not share their contexts.
  QCOMPARE(int(terminologies.size()), 1);
}

// Single lookups and list searches treat their output differently on failure: a list is emptied,
// while an object keeps what it held. The object is filled with marks of its own first, so that
// four misses in a row can be seen to have changed nothing.
void vtkTarnelTerminologiesModuleLogicTester::lookupsLeaveObjectsWhenNotFound()
{
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  const std::string name = vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName();
  vtkNew<vtkTarnelTerminologyType> type;
  type->SetValueSchemeMeaning("1", "X", "Kept");
  type->SetLabel("kept");
  QVERIFY(!logic->GetTypeInTerminologyCategory(name, Anatomy, Neoplasm, type));
  QVERIFY(!logic->GetTypeInTerminologyCategory("No such terminology", Anatomy, Liver, type));
  QVERIFY(!logic->GetTypeModifierInTerminologyType(name, Anatomy, Kidney, Liver, type));
  // The liver is a region code, but the name passed is that of a terminology. Terminologies and
  // region contexts are looked up separately, so this fails.
  QVERIFY(!logic->GetRegionInRegionContext(name, Liver, type));
  QCOMPARE(QString(type->GetCodeMeaning()), QString("Kept"));
  QCOMPARE(QString::fromStdString(type->GetLabel()), QString("kept"));
  // The type exists, so the false comes from the null target: a lookup cannot be used as a mere
  // test of existence by passing no object.
  QVERIFY(!logic->GetTypeInTerminologyCategory(name, Anatomy, Liver, nullptr));
  vtkNew<vtkTarnelTerminologyCategory> category;
  // The liver's code belongs to a type, and a category lookup does not search the types below the
  // categories.
  QVERIFY(!logic->GetCategoryInTerminology(name, Liver, category));
  QVERIFY(category->IsEmpty());
  const CodeIdentifier none = vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(nullptr);
  QVERIFY(none.CodeValue.empty() && none.CodingSchemeDesignator.empty() && none.CodeMeaning.empty());
  const CodeIdentifier kept = vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(type);
  QCOMPARE(QString::fromStdString(kept.CodeMeaning), QString("Kept"));
}

// Looks for the terminology that holds an entry, with the user's file loaded beside the shipped
// one. Preferred names are tried in their order, and after them the loaded terminologies.
void vtkTarnelTerminologiesModuleLogicTester::findTerminologyOfEntry()
{
  QTemporaryDir folder;
  QVERIFY(writeFile(folder.filePath("user.json"), userTerminology()));
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  QVERIFY(!logic->LoadTerminologyFromFile(folder.filePath("user.json").toStdString()).empty());
  vtkNew<vtkTarnelTerminologyEntry> entry;
  entry->GetCategoryObject()->SetValueSchemeMeaning("123037004", "SCT", "Anatomical Structure");
  entry->GetTypeObject()->SetValueSchemeMeaning("10200004", "SCT", "Liver");
  std::string name;
  // Name, node ID and index are outputs. The ID and the index start with values that cannot be
  // right, so the checks below show that a hit in a terminology resets them to an empty text and
  // -1.
  std::string colorNodeID = "kept";
  int colorIndex = 5;
  // Both hold the liver: the first loaded one, unless another is preferred.
  QVERIFY(logic->FindFirstColorNodeOrTerminology(entry, {}, name, colorNodeID, colorIndex));
  QCOMPARE(QString::fromStdString(name), QString(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName()));
  QVERIFY(colorNodeID.empty());
  QCOMPARE(colorIndex, -1);
  QVERIFY(
    logic->FindFirstColorNodeOrTerminology(entry, { "Not loaded", "User terminology" }, name, colorNodeID, colorIndex));
  // The first preferred name is not loaded and is passed over, so the second decides.
  QCOMPARE(QString::fromStdString(name), QString("User terminology"));
  // The left kidney is in both, a left liver in none.
  entry->GetTypeObject()->SetValueSchemeMeaning("64033007", "SCT", "Kidney");
  entry->GetTypeModifierObject()->SetValueSchemeMeaning("7771000", "SCT", "Left");
  QVERIFY(logic->FindFirstColorNodeOrTerminology(entry, { "User terminology" }, name, colorNodeID, colorIndex));
  QCOMPARE(QString::fromStdString(name), QString("User terminology"));
  entry->GetTypeObject()->SetValueSchemeMeaning("10200004", "SCT", "Liver");
  // The modifier is still "Left" from the step before, and neither terminology gives the liver a
  // modifier. The type alone matches, so this shows that the modifier has to match too.
  QVERIFY(!logic->FindFirstColorNodeOrTerminology(entry, {}, name, colorNodeID, colorIndex));
  // A tumour is only in the shipped one.
  entry->GetTypeModifierObject()->Initialize();
  entry->GetCategoryObject()->SetValueSchemeMeaning("49755003", "SCT", "Morphologically Altered Structure");
  entry->GetTypeObject()->SetValueSchemeMeaning("108369006", "SCT", "Neoplasm");
  QVERIFY(logic->FindFirstColorNodeOrTerminology(entry, { "User terminology" }, name, colorNodeID, colorIndex));
  // A preference is a wish, not a filter: the preferred terminology lacks the tumour, so the
  // search goes on to the others.
  QCOMPARE(QString::fromStdString(name), QString(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName()));
  QVERIFY(!logic->FindFirstColorNodeOrTerminology(nullptr, {}, name, colorNodeID, colorIndex));
}

// Adds colour tables to the search. A table counts when its colours carry terminology, and the
// result then includes the node ID and the index of the colour. The test goes from a preferred
// table to none, and then to an entry that just the table holds.
void vtkTarnelTerminologiesModuleLogicTester::findColorTableOfEntry()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  logic->SetKSDLScene(scene);
  QVERIFY(logic->GetCompatibleColorNodeIDs().empty());
  vtkNew<vtkKSDLColorTableNode> plain;
  plain->SetName("Plain");
  plain->SetNumberOfColors(2);
  scene->AddNode(plain);
  vtkNew<vtkKSDLColorTableNode> labels;
  labels->SetName("Abdomen");
  // Three colours give the indices 0 to 2. Index 0 gets no terminology below, so a table qualifies
  // even if only some of its colours are described.
  labels->SetNumberOfColors(3);
  labels->SetColor(1, "liver", 0.8, 0.5, 0.4);
  labels->SetColor(2, "tumor", 0.5, 0.9, 0.5);
  QVERIFY(labels->SetTerminology(1, "123037004:SCT:Anatomical Structure", "10200004:SCT:Liver"));
  // The arguments after the index are category, type, type modifier and region, each as
  // value:scheme:meaning. The empty text is the absent type modifier and has to stay, or the liver
  // would move into its place.
  QVERIFY(labels->SetTerminology(2, "49755003:SCT:Morphologically Altered Structure", "108369006:SCT:Neoplasm", "",
    "10200004:SCT:Liver"));
  scene->AddNode(labels);
  const std::vector<std::string> compatible = logic->GetCompatibleColorNodeIDs();
  // The plain table is in the scene too but has no terminology on its colours, so it is not
  // listed.
  QCOMPARE(int(compatible.size()), 1);
  QCOMPARE(QString::fromStdString(compatible[0]), QString(labels->GetID()));

  vtkNew<vtkTarnelTerminologyEntry> entry;
  entry->GetCategoryObject()->SetValueSchemeMeaning("49755003", "SCT", "Morphologically Altered Structure");
  entry->GetTypeObject()->SetValueSchemeMeaning("108369006", "SCT", "Neoplasm");
  entry->GetRegionObject()->SetValueSchemeMeaning("10200004", "SCT", "Liver");
  std::string name;
  std::string colorNodeID;
  int colorIndex = -1;
  // The colour table when preferred, with its entry index.
  QVERIFY(logic->FindFirstColorNodeOrTerminology(entry, { "Abdomen" }, name, colorNodeID, colorIndex));
  QCOMPARE(QString::fromStdString(name), QString("Abdomen"));
  QCOMPARE(QString::fromStdString(colorNodeID), QString(labels->GetID()));
  // Index 1 is the liver itself and index 2 the tumour in the liver, so the match rests on
  // category and type, not on the region's code.
  QCOMPARE(colorIndex, 2);
  // Else the terminology that holds it.
  QVERIFY(logic->FindFirstColorNodeOrTerminology(entry, {}, name, colorNodeID, colorIndex));
  // Without a preference the terminologies come before the colour tables, although the table holds
  // the entry too. The region set on the entry does not prevent the match.
  QCOMPARE(QString::fromStdString(name), QString(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName()));
  // An entry of the table that no terminology holds.
  entry->GetTypeObject()->SetValueSchemeMeaning("999", "LOCAL", "Special");
  // No terminology and no table holds this code yet, so the hit after the next change can come
  // only from the table.
  QVERIFY(!logic->FindFirstColorNodeOrTerminology(entry, {}, name, colorNodeID, colorIndex));
  QVERIFY(labels->SetTerminology(1, "49755003:SCT:Morphologically Altered Structure", "999:LOCAL:Special", "",
    "10200004:SCT:Liver"));
  QVERIFY(logic->FindFirstColorNodeOrTerminology(entry, {}, name, colorNodeID, colorIndex));
  QCOMPARE(QString::fromStdString(colorNodeID), QString(labels->GetID()));
  // Index 1 was the liver until SetTerminology overwrote it, so the search reads the current state
  // of the table.
  QCOMPARE(colorIndex, 1);
  // The region counts for colour table entries.
  entry->GetRegionObject()->Initialize();
  // The table's colour names the liver as its region and the entry no longer has one. Category and
  // type still agree, so the missing region alone prevents the match.
  QVERIFY(!logic->FindFirstColorNodeOrTerminology(entry, {}, name, colorNodeID, colorIndex));
}

// Completes entries that carry bare codes: the search goes by scheme and value, and the match
// supplies meanings, label, colour, flags and context names. The two empty lists mean that no
// context is preferred.
void vtkTarnelTerminologiesModuleLogicTester::completeEntry()
{
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  vtkNew<vtkTarnelTerminologyEntry> entry;
  // Codes only, as a file of another program may carry them.
  entry->GetCategoryObject()->SetValueSchemeMeaning("123037004", "SCT", "");
  entry->GetTypeObject()->SetValueSchemeMeaning("64033007", "SCT", "");
  entry->GetTypeModifierObject()->SetValueSchemeMeaning("7771000", "SCT", "");
  QVERIFY(logic->UpdateEntryFromLoadedTerminologies(entry, {}, {}));
  QCOMPARE(QString::fromStdString(entry->GetTerminologyContextName()),
    QString(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName()));
  QCOMPARE(QString(entry->GetCategoryObject()->GetCodeMeaning()), QString("Anatomical Structure"));
  QCOMPARE(QString(entry->GetTypeObject()->GetCodeMeaning()), QString("Kidney"));
  QCOMPARE(QString::fromStdString(entry->GetTypeObject()->GetLabel()), QString("kidney"));
  QVERIFY(entry->GetTypeObject()->GetHasModifiers());
  QVERIFY(entry->GetTypeObject()->HasRecommendedDisplayColor());
  QCOMPARE(QString(entry->GetTypeModifierObject()->GetCodeMeaning()), QString("Left"));

  // The region from the region context.
  entry->GetCategoryObject()->SetValueSchemeMeaning("49755003", "SCT", "");
  entry->GetTypeObject()->SetValueSchemeMeaning("4147007", "SCT", "");
  // The entry is reused, and the "Left" found above would otherwise still be part of what has to
  // match.
  entry->GetTypeModifierObject()->Initialize();
  entry->GetRegionObject()->SetValueSchemeMeaning("64033007", "SCT", "");
  entry->GetRegionModifierObject()->SetValueSchemeMeaning("24028007", "SCT", "");
  QVERIFY(logic->UpdateEntryFromLoadedTerminologies(entry, {}, {}));
  QVERIFY(entry->GetCategoryObject()->GetShowAnatomy());
  QCOMPARE(QString(entry->GetTypeObject()->GetCodeMeaning()), QString("Mass"));
  // This name was not set before; the update found the region context from the region's code. Type
  // and region are completed from two different contexts in one call.
  QCOMPARE(QString::fromStdString(entry->GetRegionContextName()),
    QString(vtkTarnelTerminologiesModuleLogic::GetDefaultRegionContextName()));
  QCOMPARE(QString(entry->GetRegionObject()->GetCodeMeaning()), QString("Kidney"));
  QVERIFY(entry->GetRegionObject()->GetHasModifiers());
  QCOMPARE(QString(entry->GetRegionModifierObject()->GetCodeMeaning()), QString("Right"));

  // An entry that no terminology holds is left as it is.
  vtkNew<vtkTarnelTerminologyEntry> unknown;
  // A context name that is not loaded and a meaning of its own serve as marks: a failed update may
  // not clear or overwrite either of them.
  unknown->SetTerminologyContextName("Mine");
  unknown->GetCategoryObject()->SetValueSchemeMeaning("1", "LOCAL", "A");
  unknown->GetTypeObject()->SetValueSchemeMeaning("2", "LOCAL", "B");
  QVERIFY(!logic->UpdateEntryFromLoadedTerminologies(unknown, {}, {}));
  QCOMPARE(QString::fromStdString(unknown->GetTerminologyContextName()), QString("Mine"));
  QCOMPARE(QString(unknown->GetTypeObject()->GetCodeMeaning()), QString("B"));
  QVERIFY(!logic->UpdateEntryFromLoadedTerminologies(nullptr, {}, {}));
}

// Follows an entry along the path a program would use: filled from the contexts, written as text
// to a node, read back and completed again.
void vtkTarnelTerminologiesModuleLogicTester::loadedEntryRoundTripsThroughText()
{
  vtkNew<vtkTarnelTerminologiesModuleLogic> logic;
  const std::string terminology = vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName();
  const std::string regions = vtkTarnelTerminologiesModuleLogic::GetDefaultRegionContextName();
  // A segment's entry: a left-kidney tumour, browsed from the contexts.
  vtkNew<vtkTarnelTerminologyEntry> entry;
  // The lookups below receive just one part object each and cannot set the context names, so the
  // caller has to do it.
  entry->SetTerminologyContextName(terminology);
  entry->SetRegionContextName(regions);
  // The lookups write straight into the entry's own part objects, so no copying step follows.
  QVERIFY(logic->GetCategoryInTerminology(terminology, Altered, entry->GetCategoryObject()));
  QVERIFY(logic->GetTypeInTerminologyCategory(terminology, Altered, Neoplasm, entry->GetTypeObject()));
  QVERIFY(logic->GetRegionInRegionContext(regions, Kidney, entry->GetRegionObject()));
  QVERIFY(logic->GetRegionModifierInRegion(regions, Kidney, Left, entry->GetRegionModifierObject()));
  QVERIFY(entry->IsValid());
  vtkNew<vtkKSDLModelNode> segment;
  vtkTarnelTerminologiesModuleLogic::SetTerminologyEntryAsString(segment,
    vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(entry));
  vtkNew<vtkTarnelTerminologyEntry> read;
  QVERIFY(vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(
    vtkTarnelTerminologiesModuleLogic::GetTerminologyEntryAsString(segment), read));
  QCOMPARE(QString::fromStdString(read->GetTerminologyContextName()), QString::fromStdString(terminology));
  QCOMPARE(QString(read->GetTypeObject()->GetCodeValue()), QString("108369006"));
  QCOMPARE(QString(read->GetRegionObject()->GetCodeMeaning()), QString("Kidney"));
  QCOMPARE(QString(read->GetRegionModifierObject()->GetCodeMeaning()), QString("Left"));
  // The text keeps codes only: completing it from the contexts gives the
  // labels and colours back.
  QVERIFY(logic->UpdateEntryFromLoadedTerminologies(read, {}, {}));
  QCOMPARE(QString::fromStdString(read->GetTypeObject()->GetLabel()), QString("tumor"));
  // The green value is compared with the original entry rather than with a number, so the test
  // holds even if the shipped colour changes.
  QCOMPARE(int(read->GetTypeObject()->GetRecommendedDisplayRGBValue()[1]),
    int(entry->GetTypeObject()->GetRecommendedDisplayRGBValue()[1]));
  QVERIFY(read->GetCategoryObject()->GetShowAnatomy());
  // Completing may add labels and colours but must not alter what the text form holds; otherwise
  // storing an entry again after an update would change it.
  QCOMPARE(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(read),
    vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(entry));
}

// Builds the text shown to a user, one line for each part that is set. Null and an empty entry
// both give an empty text.
void vtkTarnelTerminologiesModuleLogicTester::infoString()
{
  vtkNew<vtkTarnelTerminologyEntry> entry;
  QVERIFY(vtkTarnelTerminologiesModuleLogic::GetInfoStringFromTerminologyEntry(nullptr).empty());
  QVERIFY(vtkTarnelTerminologiesModuleLogic::GetInfoStringFromTerminologyEntry(entry).empty());
  fill(entry);
  // The region modifier is empty and gets no line, and there is no line break at the end. Codes
  // appear as meaning (scheme:value), unlike the value:scheme:meaning of the stored text, and the
  // separators in the meaning appear unprotected because this text is not read back.
  QCOMPARE(QString::fromStdString(vtkTarnelTerminologiesModuleLogic::GetInfoStringFromTerminologyEntry(entry)),
    QString("Terminology: Segmentation category and type\n"
            "Category: Tissue (SCT:85756007)\n"
            "Type: Neoplasm | mass: left; right (SCT:108369006)\n"
            "Modifier: Left (SCT:7771000)\n"
            "Region context: Anatomic codes\n"
            "Region: Liver (SCT:10200004)"));
}

// Supplies main with a QCoreApplication, so the tests run without a display. The class is declared
// in a .cxx file, so the moc output has to be included after it, as the next line does.
QTEST_GUILESS_MAIN(vtkTarnelTerminologiesModuleLogicTester)
#include "vtkTarnelTerminologiesModuleLogicTest.moc"
