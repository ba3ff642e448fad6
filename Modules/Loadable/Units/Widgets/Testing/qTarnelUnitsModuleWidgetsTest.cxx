// Tests of the unit widgets: which editors the flags show and enable, the
// refresh from a unit node (which never changes the node), edits written
// into the node, presets, and the settings row of one quantity.

#include <qKSDLSettingsUnitWidget.h>
#include <qKSDLUnitWidget.h>
#include <vtkTarnelUnitsLogic.h>

#include <qKSDLNodeComboBox.h>

#include <ctkDoubleSpinBox.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLUnitNode.h>
#include <vtkKSDLScalarVolumeNode.h>

#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QApplication>
#include <QFrame>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name. The class has no fields: a case builds the scene, nodes and widgets it needs on its
// own stack, so cases can run alone or in another order.
class qTarnelUnitsModuleWidgetsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void newWidgetShowsTheForm();
  void displayedProperties_data();
  void displayedProperties();
  void editableProperties();
  void refreshWithoutNode();
  void showingANodeNeverModifiesIt_data();
  void showingANodeNeverModifiesIt();
  void editorsFollowTheNode();
  void typingRenamesTheNode();
  void editsGoIntoTheNode();
  void prefixWithoutNode();
  void presetsOfTheQuantity();
  void presetChangesQuantityKeepsName();
  void presetIgnored();
  void chosenPresetShown();
  void settingsRow();
  void settingsRowSameLogicTwice();
};

namespace
{
// Searches the whole subtree by object name, so it also finds editors nested in layouts and
// frames. Many callers dereference the result at once; the warning is then what names a child that
// was renamed in the form or has another type than T.
template <class T>
T* child(QWidget* widget, const char* name)
{
  T* found = widget->findChild<T*>(name);
  if (!found)
  {
    qWarning() << "no child" << name;
  }
  return found;
}

// Fills the unit before it enters the scene and returns the scene's pointer to it. The local
// reference ends with this function, so the scene keeps the node alive and the result must not
// outlive that scene. The default arguments matter: with "length" and "mm" they are exactly the
// values of the Millimetre preset, which presetsOfTheQuantity relies on.
vtkKSDLUnitNode* addUnit(vtkKSDLScene* scene, const char* name, const char* quantity, const char* suffix,
  int precision = 3, double minimum = -10000., double maximum = 10000., double coefficient = 1., double offset = 0.)
{
  vtkNew<vtkKSDLUnitNode> unit;
  unit->SetName(name);
  unit->SetQuantity(quantity);
  unit->SetSuffix(suffix);
  unit->SetPrecision(precision);
  unit->SetMinimumValue(minimum);
  unit->SetMaximumValue(maximum);
  unit->SetDisplayCoefficient(coefficient);
  unit->SetDisplayOffset(offset);
  return vtkKSDLUnitNode::SafeDownCast(scene->AddNode(unit));
}

// The order is part of the tests: the editor at index i belongs to the flag with bit i, from
// Preset at bit 0 to Offset at bit 9.
const char* const Editors[] = { "PresetNodeComboBox", "NameLineEdit", "QuantityLineEdit", "PrecisionSpinBox",
  "PrefixLineEdit", "SuffixLineEdit", "MinimumSpinBox", "MaximumSpinBox", "CoefficientSpinBox", "OffsetSpinBox" };
// Same order as Editors, so one index gives both widgets of a row.
const char* const Labels[] = { "PresetLabel", "NameLabel", "QuantityLabel", "PrecisionLabel", "PrefixLabel",
  "SuffixLabel", "MinimumValueLabel", "MaximumValueLabel", "CoefficientLabel", "OffsetLabel" };
} // namespace

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::newWidgetShowsTheForm()
{
  qKSDLUnitWidget widget;
  // A child of a window that is not shown reports isVisible() as false whatever the flags say, so
  // the widget is shown before visibility is checked.
  widget.show();
  QCOMPARE(widget.objectName(), QString("qKSDLUnitWidget"));
  // 4095 has the twelve lowest bits set, of which the ten lowest have a row in the form.
  QCOMPARE(int(widget.displayedProperties()), 4095);
  // 4095 without Quantity, which is bit 2: 4095 - 4 = 4091.
  QCOMPARE(int(widget.editableProperties()), 4091);
  for (int i = 0; i < 10; ++i)
  {
    QWidget* editor = child<QWidget>(&widget, Editors[i]);
    QVERIFY(editor);
    QVERIFY2(editor->isVisible(), Editors[i]);
    QVERIFY2(child<QWidget>(&widget, Labels[i])->isVisible(), Labels[i]);
    // No node was set and no refresh has run, so the enabled state comes from the editable flags
    // alone; only the quantity is locked by default.
    QCOMPARE(editor->isEnabled(), QString(Editors[i]) != "QuantityLineEdit");
  }
  QVERIFY(child<QFrame>(&widget, "SeparationLine")->isVisible());
  // The starting values come from the form and are the same precision, coefficient and offset that
  // a refresh without a node restores.
  QCOMPARE(widget.precision(), 3);
  QCOMPARE(widget.coefficient(), 1.);
  QCOMPARE(widget.offset(), 0.);
  QCOMPARE(child<QLabel>(&widget, "PresetLabel")->text(), QString("Preset"));
  QVERIFY(child<QLineEdit>(&widget, "PrefixLineEdit")->toolTip().contains("Set the prefix of the unit."));
  QVERIFY(child<QSpinBox>(&widget, "PrecisionSpinBox")
            ->toolTip()
            .contains("Set the precision (i.e. number of significant digits) of the unit."));
  qKSDLNodeComboBox* presets = child<qKSDLNodeComboBox>(&widget, "PresetNodeComboBox");
  QCOMPARE(presets->nodeTypes(), QStringList() << "vtkKSDLUnitNode");
  // The none item stands for a unit that matches no preset, so it has to be selectable.
  QVERIFY(presets->noneEnabled());
  QCOMPARE(presets->noneDisplay(), QString("Select a preset"));
  // The selector only offers existing presets: it must not create or delete units in the scene it
  // lists.
  QVERIFY(!presets->addEnabled());
  QVERIFY(!presets->removeEnabled());
  QVERIFY(presets->showHidden());
  QVERIFY(!widget.currentNode());
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::displayedProperties_data()
{
  QTest::addColumn<int>("flags");
  QTest::addColumn<bool>("separation");
  QTest::newRow("precision only") << int(qKSDLUnitWidget::Precision) << false;
  // The line separates the preset from the rows below it, so with the preset alone there is
  // nothing to separate: the flags equal 1, and 1 > 1 is false.
  QTest::newRow("preset only") << int(qKSDLUnitWidget::Preset) << false;
  QTest::newRow("preset and name") << int(qKSDLUnitWidget::Preset | qKSDLUnitWidget::Name) << true;
  // The highest row together with the lowest: 1 + 512 = 513, which is greater than 1, so the line
  // appears although the rows between are hidden.
  QTest::newRow("preset and offset") << int(qKSDLUnitWidget::Preset | qKSDLUnitWidget::Offset) << true;
  // Without the Preset bit the line stays hidden, and so does each row.
  QTest::newRow("none") << int(qKSDLUnitWidget::None) << false;
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::displayedProperties()
{
  // The flags travel as int because QTest columns need a type known to the meta type system; the
  // cast below turns them back.
  QFETCH(int, flags);
  QFETCH(bool, separation);
  qKSDLUnitWidget widget;
  widget.show();
  widget.setDisplayedProperties(qKSDLUnitWidget::UnitProperties(flags));
  QCOMPARE(int(widget.displayedProperties()), flags);
  for (int i = 0; i < 10; ++i)
  {
    // Picks out bit i. For Precision, which is 8, the result is true only at i = 3, so nine rows
    // must be hidden and one shown.
    const bool shown = flags & (1 << i);
    QCOMPARE(child<QWidget>(&widget, Editors[i])->isVisible(), shown);
    QCOMPARE(child<QWidget>(&widget, Labels[i])->isVisible(), shown);
  }
  QCOMPARE(child<QFrame>(&widget, "SeparationLine")->isVisible(), separation);
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::editableProperties()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLUnitNode* unit = addUnit(scene, "Length", "length", "mm");
  qKSDLUnitWidget widget;
  // Replaces the whole set of flags instead of adding to it, which is why the name, editable by
  // default, is now locked.
  widget.setEditableProperties(qKSDLUnitWidget::Precision | qKSDLUnitWidget::Suffix);
  QVERIFY(!child<QWidget>(&widget, "NameLineEdit")->isEnabled());
  // The label is greyed together with its editor.
  QVERIFY(!child<QWidget>(&widget, "NameLabel")->isEnabled());
  QVERIFY(child<QWidget>(&widget, "PrecisionSpinBox")->isEnabled());
  // A node shown keeps the editors that are not editable disabled.
  widget.setCurrentNode(unit);
  QVERIFY(!child<QWidget>(&widget, "NameLineEdit")->isEnabled());
  QVERIFY(child<QWidget>(&widget, "PrecisionSpinBox")->isEnabled());
  QVERIFY(child<QWidget>(&widget, "SuffixLineEdit")->isEnabled());
  // An editable flag is not enough once a refresh has run: nodeEditors() are enabled only if there
  // is also a node to write to.
  widget.setCurrentNode(nullptr);
  QVERIFY(!child<QWidget>(&widget, "PrecisionSpinBox")->isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::refreshWithoutNode()
{
  vtkNew<vtkKSDLScene> scene;
  // Each of these numbers differs from the value shown without a node (3, -1000, 1000, 1, 0), so
  // an editor that is not reset is noticed.
  vtkKSDLUnitNode* unit = addUnit(scene, "Length", "length", "mm", 5, -2., 2., 10., 1.);
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  scene->AddNode(volume);
  qKSDLUnitWidget widget;
  widget.setCurrentNode(unit);
  // Proves the unit was really shown, so that the 3 expected below is the result of a reset.
  QCOMPARE(widget.precision(), 5);
  // A node of another class counts as none.
  widget.setCurrentNode(volume);
  QVERIFY(!widget.currentNode());
  QCOMPARE(widget.name(), QString());
  QCOMPARE(widget.suffix(), QString());
  QCOMPARE(widget.precision(), 3);
  // The range shown without a node is -1000 to 1000, not the -10000 to 10000 that addUnit gives by
  // default.
  QCOMPARE(widget.minimum(), -1000.);
  QCOMPARE(widget.maximum(), 1000.);
  QCOMPARE(widget.coefficient(), 1.);
  QCOMPARE(widget.offset(), 0.);
  QVERIFY(!child<QWidget>(&widget, "NameLineEdit")->isEnabled());
  QVERIFY(!child<QWidget>(&widget, "PresetNodeComboBox")->isEnabled());
  // The unit shown before is not changed by the defaults.
  QCOMPARE(unit->GetPrecision(), 5);
  QCOMPARE(unit->GetDisplayCoefficient(), 10.);
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::showingANodeNeverModifiesIt_data()
{
  QTest::addColumn<int>("precision");
  QTest::addColumn<double>("minimum");
  QTest::addColumn<double>("maximum");
  QTest::addColumn<double>("coefficient");
  QTest::addColumn<double>("offset");
  QTest::newRow("defaults") << 3 << -10000. << 10000. << 1. << 0.;
  // A maximum of 3000000 has to fit the range the editor itself accepts, or it would be clamped
  // when shown.
  QTest::newRow("wide range") << 2 << 0. << 3e6 << 1. << 0.;
  // With no decimals 0.75 would be shown as 1 and -0.25 as 0. The range editors must take the two
  // decimals these values need instead of the precision 0.
  QTest::newRow("range finer than the precision") << 0 << -0.25 << 0.75 << 1. << 0.;
  QTest::newRow("nanometres") << 0 << -10000. << 10000. << 1e6 << 0.;
  // Rounded to the precision of 3 decimals this coefficient would become 0.
  QTest::newRow("small coefficient") << 3 << -10000. << 10000. << 0.000001 << 0.;
  // 273.15 needs two decimals while the precision grants one, so rounding would lose the last
  // digit.
  QTest::newRow("offset") << 1 << -300. << 300. << 1. << 273.15;
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::showingANodeNeverModifiesIt()
{
  QFETCH(int, precision);
  QFETCH(double, minimum);
  QFETCH(double, maximum);
  QFETCH(double, coefficient);
  QFETCH(double, offset);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLUnitNode* unit = addUnit(scene, "Unit", "length", "mm", precision, minimum, maximum, coefficient, offset);
  unit->SetPrefix("~");
  // Taken after SetPrefix(), which modifies the node itself. Comparing the modification time also
  // catches a value that was written wrongly and then restored, which comparing the values alone
  // would miss.
  const vtkMTimeType before = unit->GetMTime();
  qKSDLUnitWidget widget;
  widget.setKSDLScene(scene);
  // Connected after setKSDLScene(), whose refresh without a node left the maximum at 1000. The spy
  // therefore sees the change from 1000 to the node's maximum.
  QSignalSpy maximumSpy(&widget, SIGNAL(maximumChanged(double)));
  widget.setCurrentNode(unit);
  // The second call refreshes editors that already hold the values, the case in which a value read
  // back after rounding could slip into the node.
  widget.setCurrentNode(unit);
  widget.show();
  QCOMPARE(unit->GetMTime(), before);
  QCOMPARE(unit->GetPrecision(), precision);
  QCOMPARE(unit->GetMinimumValue(), minimum);
  QCOMPARE(unit->GetMaximumValue(), maximum);
  QCOMPARE(unit->GetDisplayCoefficient(), coefficient);
  QCOMPARE(unit->GetDisplayOffset(), offset);
  // The editors show the values (the settings that follow the widget store them).
  QCOMPARE(widget.maximum(), maximum);
  QCOMPARE(widget.coefficient(), coefficient);
  QCOMPARE(widget.offset(), offset);
  QCOMPARE(widget.prefix(), QString("~"));
  // A spin box emits valueChanged only for a new value, so a node with the maximum 1000 would give
  // no signal here. The rows above all use another maximum.
  if (maximum != 1000.)
  {
    QVERIFY(maximumSpy.count() >= 1);
    // Only the last signal counts: earlier ones may carry an intermediate value while decimals and
    // value are being set.
    QCOMPARE(maximumSpy.last().at(0).toDouble(), maximum);
  }
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::editorsFollowTheNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLUnitNode* unit = addUnit(scene, "Length", "length", "mm");
  qKSDLUnitWidget widget;
  widget.setCurrentNode(unit);
  QCOMPARE(widget.name(), QString("Length"));
  QCOMPARE(widget.quantity(), QString("length"));
  QCOMPARE(widget.suffix(), QString("mm"));
  // Created after the node is shown, so the change from empty to "mm" is not counted.
  QSignalSpy suffixSpy(&widget, SIGNAL(suffixChanged(QString)));
  unit->SetSuffix("cm");
  unit->SetPrecision(6);
  QCOMPARE(widget.suffix(), QString("cm"));
  QCOMPARE(widget.precision(), 6);
  // SetPrecision() refreshes all editors a second time, but the suffix text is the same then and a
  // line edit emits textChanged only for a new text.
  QCOMPARE(suffixSpy.count(), 1);
  // The suffix reaches the range editors indirectly: the changed line edit calls setSuffix(),
  // which passes it on even while the node is not written.
  QCOMPARE(child<ctkDoubleSpinBox>(&widget, "MinimumSpinBox")->suffix(), QString("cm"));
  // The maximum 10000 needs no decimals, so the larger of precision and need is 6.
  QCOMPARE(child<ctkDoubleSpinBox>(&widget, "MaximumSpinBox")->decimals(), 6);
  // No longer followed once another node is edited.
  widget.setCurrentNode(nullptr);
  unit->SetSuffix("m");
  // An empty suffix rather than "m" shows that the observer of the old node was removed.
  QCOMPARE(widget.suffix(), QString());
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::typingRenamesTheNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLUnitNode* unit = addUnit(scene, "L", "length", "mm");
  qKSDLUnitWidget widget;
  widget.setCurrentNode(unit);
  widget.show();
  QLineEdit* name = child<QLineEdit>(&widget, "NameLineEdit");
  name->setFocus();
  // Puts the cursor behind "L" without selecting, so the keys append and replace nothing.
  name->end(false);
  QSignalSpy spy(&widget, SIGNAL(nameChanged(QString)));
  QTest::keyClicks(name, "en");
  // One signal for each key. Each key also writes the name, and the node's event sets the line
  // edit again, but to the text it already has, so no further signal follows.
  QCOMPARE(spy.count(), 2);
  QCOMPARE(spy.at(0).at(0).toString(), QString("Le"));
  QCOMPARE(QString(unit->GetName()), QString("Len"));
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::editsGoIntoTheNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLUnitNode* unit = addUnit(scene, "Length", "length", "mm");
  qKSDLUnitWidget widget;
  widget.setCurrentNode(unit);
  // Setting the editor's value stands for the user's edit: it emits the same valueChanged that
  // leads to setPrecision().
  child<QSpinBox>(&widget, "PrecisionSpinBox")->setValue(5);
  QCOMPARE(unit->GetPrecision(), 5);
  // A suffix that is not plain ASCII: the node keeps UTF-8 bytes, so both directions must convert
  // with UTF-8.
  child<QLineEdit>(&widget, "SuffixLineEdit")->setText(QString::fromUtf8("\xC2\xB5m"));
  QCOMPARE(QString::fromUtf8(unit->GetSuffix()), QString::fromUtf8("\xC2\xB5m"));
  child<ctkDoubleSpinBox>(&widget, "CoefficientSpinBox")->setValue(1000.);
  QCOMPARE(unit->GetDisplayCoefficient(), 1000.);
  child<ctkDoubleSpinBox>(&widget, "MaximumSpinBox")->setValue(50.);
  QCOMPARE(unit->GetMaximumValue(), 50.);
  // The setters write the node without touching the editors; the node's
  // modified event brings the value back into them.
  widget.setOffset(2.);
  QCOMPARE(unit->GetDisplayOffset(), 2.);
  QCOMPARE(widget.offset(), 2.);
  widget.setQuantity("area");
  QCOMPARE(QString(unit->GetQuantity()), QString("area"));
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::prefixWithoutNode()
{
  qKSDLUnitWidget widget;
  // Without a node there is nothing to write, yet the range editors still take the prefix, because
  // setPrefix() passes it on outside its check for a node.
  widget.setPrefix("$");
  QCOMPARE(child<ctkDoubleSpinBox>(&widget, "MinimumSpinBox")->prefix(), QString("$"));
  QCOMPARE(child<ctkDoubleSpinBox>(&widget, "MaximumSpinBox")->prefix(), QString("$"));
  widget.setPrecision(1);
  QCOMPARE(child<ctkDoubleSpinBox>(&widget, "MinimumSpinBox")->decimals(), 1);
  QCOMPARE(child<ctkDoubleSpinBox>(&widget, "MaximumSpinBox")->decimals(), 1);
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::presetsOfTheQuantity()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLUnitNode* unit = addUnit(scene, "Length", "length", "mm");
  vtkNew<vtkTarnelUnitsLogic> logic;
  qKSDLUnitWidget widget;
  // The presets come from the logic's scene while the edited unit lives in a scene of its own, so
  // the two sets of nodes do not mix.
  widget.setKSDLScene(logic->GetUnitsScene());
  widget.setCurrentNode(unit);
  qKSDLNodeComboBox* presets = child<qKSDLNodeComboBox>(&widget, "PresetNodeComboBox");
  QCOMPARE(presets->ksdlScene(), logic->GetUnitsScene());
  // A unit of the values of a preset shows that preset (millimetres here).
  QVERIFY(presets->currentNode());
  QCOMPARE(QString(presets->currentNode()->GetName()), QString("Millimetre"));
  QCOMPARE(presets->nodeCount(), 5);
  for (int i = 0; i < presets->nodeCount(); ++i)
  {
    QCOMPARE(QString(vtkKSDLUnitNode::SafeDownCast(presets->nodeFromIndex(i))->GetQuantity()), QString("length"));
  }
  // Changes the selector's filter through the node: the modified event refreshes the widget, which
  // sets the new quantity as the attribute to match. The list goes from five length presets to
  // four time presets.
  unit->SetQuantity("time");
  QCOMPARE(presets->nodeCount(), 4);
  // Listing the presets applied none of them.
  QCOMPARE(QString(unit->GetSuffix()), QString("mm"));
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::presetChangesQuantityKeepsName()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLUnitNode* unit = addUnit(scene, "Mine", "time", "s");
  vtkKSDLUnitNode* preset = addUnit(scene, "Micrometre", "length", "\xC2\xB5m", 1, -10000., 10000., 1000., 0.);
  preset->SetPrefix("~");
  qKSDLUnitWidget widget;
  widget.setCurrentNode(unit);
  // The callback must be a plain function, so the lambda captures nothing and the counter reaches
  // it as client data.
  int modified = 0;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetClientData(&modified);
  callback->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  unit->AddObserver(vtkCommand::ModifiedEvent, callback);
  widget.setUnitFromPreset(preset);
  // Eight setters run, but between StartModify() and EndModify() their events are merged into one,
  // so observers do not see a half copied unit.
  QCOMPARE(modified, 1);
  // The name is the one value of a preset that is not taken over.
  QCOMPARE(QString(unit->GetName()), QString("Mine"));
  QCOMPARE(QString(unit->GetQuantity()), QString("length"));
  QCOMPARE(QString(unit->GetPrefix()), QString("~"));
  QCOMPARE(QString::fromUtf8(unit->GetSuffix()), QString::fromUtf8("\xC2\xB5m"));
  QCOMPARE(unit->GetPrecision(), 1);
  QCOMPARE(unit->GetDisplayCoefficient(), 1000.);
  QCOMPARE(widget.suffix(), QString::fromUtf8("\xC2\xB5m"));
  QCOMPARE(widget.name(), QString("Mine"));
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::presetIgnored()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLUnitNode* unit = addUnit(scene, "Length", "length", "mm");
  vtkKSDLUnitNode* preset = addUnit(scene, "Metre", "length", "m", 6, -10000., 10000., 0.001, 0.);
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  scene->AddNode(volume);
  qKSDLUnitWidget widget;
  // No node: nothing.
  widget.setUnitFromPreset(preset);
  widget.setCurrentNode(unit);
  const vtkMTimeType before = unit->GetMTime();
  // Null and a node of another class both end as null after the cast and return before the unit is
  // touched.
  widget.setUnitFromPreset(nullptr);
  widget.setUnitFromPreset(volume);
  QCOMPARE(unit->GetMTime(), before);
  QCOMPARE(QString(unit->GetSuffix()), QString("mm"));
  // Choosing the none item of the selector applies nothing either.
  widget.setKSDLScene(scene);
  widget.setCurrentNode(unit);
  qKSDLNodeComboBox* presets = child<qKSDLNodeComboBox>(&widget, "PresetNodeComboBox");
  // Goes through the selector's signal instead of a direct call, and proves the connection works
  // before the none item is tried.
  presets->setCurrentNode(preset);
  QCOMPARE(QString(unit->GetSuffix()), QString("m"));
  const vtkMTimeType applied = unit->GetMTime();
  // Emits the same signal with null, which must leave the values of the last preset in place.
  presets->setCurrentNode(static_cast<vtkKSDLNode*>(nullptr));
  QCOMPARE(unit->GetMTime(), applied);
}

//-----------------------------------------------------------------------------
// After a preset was chosen the box went back to "Select a preset": it shows
// the preset the unit now is, until the unit is edited away from it.
void qTarnelUnitsModuleWidgetsTester::chosenPresetShown()
{
  vtkNew<vtkKSDLScene> scene;
  // The precision 5 is what keeps this unit from being the Millimetre preset, whose precision is
  // 3; all other values agree.
  vtkKSDLUnitNode* unit = addUnit(scene, "Length", "length", "mm", 5);
  vtkNew<vtkTarnelUnitsLogic> logic;
  qKSDLUnitWidget widget;
  widget.setKSDLScene(logic->GetUnitsScene());
  widget.setCurrentNode(unit);
  qKSDLNodeComboBox* presets = child<qKSDLNodeComboBox>(&widget, "PresetNodeComboBox");
  QVERIFY(!presets->currentNode());
  // The text is read from the combo box inside the selector, since that is what the user sees.
  QCOMPARE(presets->findChild<QComboBox*>()->currentText(), QString("Select a preset"));
  vtkKSDLNode* centimetre = nullptr;
  for (int i = 0; i < presets->nodeCount(); ++i)
  {
    if (QString(presets->nodeFromIndex(i)->GetName()) == "Centimetre")
    {
      centimetre = presets->nodeFromIndex(i);
    }
  }
  QVERIFY(centimetre);
  // The whole round trip: the selector's signal applies the preset, the unit's single event
  // refreshes the widget, and the refresh finds Centimetre by its values and keeps it selected.
  presets->setCurrentNode(centimetre);
  QCOMPARE(QString(unit->GetSuffix()), QString("cm"));
  QCOMPARE(unit->GetDisplayCoefficient(), 0.1);
  QCOMPARE(presets->currentNode(), centimetre);
  QCOMPARE(presets->findChild<QComboBox*>()->currentText(), QString("Centimetre"));
  // An edit that makes it another unit: no preset is shown; showing it
  // applied nothing.
  child<QSpinBox>(&widget, "PrecisionSpinBox")->setValue(2);
  QVERIFY(!presets->currentNode());
  QCOMPARE(QString(unit->GetSuffix()), QString("cm"));
  QCOMPARE(unit->GetPrecision(), 2);
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::settingsRow()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLUnitNode* unit = addUnit(scene, "Length", "length", "mm");
  qKSDLSettingsUnitWidget row;
  // Shown before the checks, so that a child reported as not visible was hidden by the row itself.
  row.show();
  QCOMPARE(row.objectName(), QString("qKSDLSettingsUnitWidget"));
  QVERIFY(row.unitComboBox());
  QVERIFY(row.unitWidget());
  QVERIFY(!row.unitComboBox()->isVisible());
  QVERIFY(!child<QLabel>(&row, "UnitLabel")->isVisible());
  QVERIFY(row.unitWidget()->isVisible());
  QCOMPARE(row.unitComboBox()->toolTip(), QString("Select the current unit node to modify."));
  // The selector's scene holds the units being edited; the scene of the presets arrives separately
  // through setUnitsLogic() below.
  row.unitComboBox()->setKSDLScene(scene);
  row.unitComboBox()->setCurrentNode(unit);
  // The row forwards the selection by a signal connection. The cast gives both sides the same
  // type, which QCOMPARE needs.
  QCOMPARE(row.unitWidget()->currentNode(), static_cast<vtkKSDLNode*>(unit));
  QCOMPARE(row.unitWidget()->suffix(), QString("mm"));
  vtkNew<vtkTarnelUnitsLogic> logic;
  row.setUnitsLogic(logic);
  QCOMPARE(row.unitWidget()->ksdlScene(), logic->GetUnitsScene());
  row.setUnitsLogic(nullptr);
  QVERIFY(!row.unitWidget()->ksdlScene());
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleWidgetsTester::settingsRowSameLogicTwice()
{
  vtkNew<vtkTarnelUnitsLogic> logic;
  qKSDLSettingsUnitWidget row;
  QSignalSpy spy(row.unitWidget(), SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  row.setUnitsLogic(logic);
  // The second call returns early, so the scene is not set again and the spy counts one signal.
  row.setUnitsLogic(logic);
  QCOMPARE(spy.count(), 1);
}

// Creates the application object the widgets need and runs the private slots. The moc include
// after it is needed because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(qTarnelUnitsModuleWidgetsTester)
#include "qTarnelUnitsModuleWidgetsTest.moc"
