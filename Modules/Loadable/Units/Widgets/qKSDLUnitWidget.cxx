/*
 * Edits one unit node through a form and keeps the two in step in both directions. An edit emits
 * the editor's change signal, the matching setter writes the node, and the node's ModifiedEvent
 * calls updateWidgetFromNode(), which fills all editors again. UpdatingFromNode breaks that
 * circle: while it is set the setters write nothing to the node, though the changed signals still
 * go out. Presets take another way: setUnitFromPreset() copies a whole unit in one modification
 * and ignores that flag, so a refresh must block the selector's signals instead.
 */
#include "qKSDLUnitWidget.h"

#include "ui_qKSDLUnitWidget.h"

#include <vtkKSDLScene.h>
#include <vtkKSDLUnitNode.h>

#include <ctkUtils.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <string>
#include <vector>

#include <QList>
#include <QPair>

//-----------------------------------------------------------------------------
class qKSDLUnitWidgetPrivate : public Ui_qKSDLUnitWidget
{
  Q_DECLARE_PUBLIC(qKSDLUnitWidget);

protected:
  // Back pointer to the widget that owns this object through d_ptr, so it is valid for this
  // object's whole life.
  qKSDLUnitWidget* const q_ptr;

public:
  explicit qKSDLUnitWidgetPrivate(qKSDLUnitWidget& object)
    : q_ptr(&object)
  {
  }

  /// The preset unit node of \a scene whose values (those a preset gives:
  /// quantity, prefix, suffix, precision, range, coefficient, offset) are
  /// \a unit's; null when none is.
  static vtkKSDLNode* presetOf(vtkKSDLUnitNode* unit, vtkKSDLScene* scene)
  {
    if (!unit || !scene)
    {
      return nullptr;
    }
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass("vtkKSDLUnitNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      vtkKSDLUnitNode* preset = vtkKSDLUnitNode::SafeDownCast(node);
      const char* quantity = preset ? preset->GetAttribute("Quantity") : nullptr;
      // The unit itself is skipped, since it may live in the same scene and would always match.
      // The "Quantity" attribute is checked besides the value because the selector filters by that
      // attribute, and only a node it lists can be shown as chosen. The numbers are compared
      // exactly: setUnitFromPreset() copies them unchanged, so a unit made from a preset matches,
      // and an edit to any one of them ends the match.
      if (preset && preset != unit && quantity && std::string(quantity) == unit->GetQuantity() &&
          std::string(preset->GetQuantity()) == unit->GetQuantity() &&
          std::string(preset->GetPrefix()) == unit->GetPrefix() &&
          std::string(preset->GetSuffix()) == unit->GetSuffix() && preset->GetPrecision() == unit->GetPrecision() &&
          preset->GetMinimumValue() == unit->GetMinimumValue() &&
          preset->GetMaximumValue() == unit->GetMaximumValue() &&
          preset->GetDisplayCoefficient() == unit->GetDisplayCoefficient() &&
          preset->GetDisplayOffset() == unit->GetDisplayOffset())
      {
        // With several presets of equal values the first one the scene returns wins.
        return preset;
      }
    }
    return nullptr;
  }

  void setupUi(qKSDLUnitWidget* widget);
  /// Shows, hides, enables and disables the editors after the flags.
  void updatePropertyWidgets();
  /// The label and the editor of each flag, from Preset to Offset.
  QList<QPair<int, QPair<QWidget*, QWidget*>>> propertyWidgets() const;
  /// The editors enabled only while a node is edited.
  QList<QWidget*> nodeEditors() const;
  /// Shows \a value in the range editor \a spinBox with the unit's
  /// precision, or with more decimals when the value needs them: fewer
  /// would round the node's range in what the settings store.
  void setRangeValue(ctkDoubleSpinBox* spinBox, double value);

  // Weak, so the widget does not keep the node alive. The pointer reads as null once the node is
  // destroyed, and the setters then treat it as no node.
  vtkWeakPointer<vtkKSDLUnitNode> CurrentNode;
  qKSDLUnitWidget::UnitProperties DisplayedProperties = qKSDLUnitWidget::All;
  // The quantity decides which presets are offered, so it is shown but locked by default.
  qKSDLUnitWidget::UnitProperties EditableProperties =
    qKSDLUnitWidget::UnitProperties(qKSDLUnitWidget::All & ~qKSDLUnitWidget::Quantity);
  /// While the editors show the node's values, nothing is written back:
  /// an editor that rounds or clamps would otherwise change the node.
  bool UpdatingFromNode = false;
};

//-----------------------------------------------------------------------------
void qKSDLUnitWidgetPrivate::setupUi(qKSDLUnitWidget* widget)
{
  Q_Q(qKSDLUnitWidget);
  // The base class has to be named: an unqualified call would find this very function and recurse
  // without end. It creates the editors, so it comes before anything that uses them.
  this->Ui_qKSDLUnitWidget::setupUi(widget);

  // No DecimalsByValue for the range editors: setRangeValue() and setPrecision() choose their
  // decimals from the unit's precision and the value.
  const ctkDoubleSpinBox::DecimalsOptions rangeOptions(
    ctkDoubleSpinBox::DecimalsByShortcuts | ctkDoubleSpinBox::InsertDecimals);
  // Here the value itself may raise the decimals, so a coefficient of 0.000001 at precision 3 is
  // not rounded to 0.
  const ctkDoubleSpinBox::DecimalsOptions scalingOptions(
    ctkDoubleSpinBox::DecimalsByShortcuts | ctkDoubleSpinBox::DecimalsByKey | ctkDoubleSpinBox::DecimalsByValue |
    ctkDoubleSpinBox::InsertDecimals);
  this->MinimumSpinBox->setDecimalsOption(rangeOptions);
  this->MaximumSpinBox->setDecimalsOption(rangeOptions);
  this->CoefficientSpinBox->setDecimalsOption(scalingOptions);
  this->OffsetSpinBox->setDecimalsOption(scalingOptions);

  // For each editor the setter is connected before the widget's own signal. Qt calls them in that
  // order, so a listener to nameChanged() already finds the new name in the node. The same holds
  // for the pairs below.
  QObject::connect(this->NameLineEdit, SIGNAL(textChanged(QString)), q, SLOT(setName(QString)));
  QObject::connect(this->NameLineEdit, SIGNAL(textChanged(QString)), q, SIGNAL(nameChanged(QString)));
  QObject::connect(this->QuantityLineEdit, SIGNAL(textChanged(QString)), q, SLOT(setQuantity(QString)));
  QObject::connect(this->QuantityLineEdit, SIGNAL(textChanged(QString)), q, SIGNAL(quantityChanged(QString)));
  QObject::connect(this->PrefixLineEdit, SIGNAL(textChanged(QString)), q, SLOT(setPrefix(QString)));
  QObject::connect(this->PrefixLineEdit, SIGNAL(textChanged(QString)), q, SIGNAL(prefixChanged(QString)));
  QObject::connect(this->SuffixLineEdit, SIGNAL(textChanged(QString)), q, SLOT(setSuffix(QString)));
  QObject::connect(this->SuffixLineEdit, SIGNAL(textChanged(QString)), q, SIGNAL(suffixChanged(QString)));
  QObject::connect(this->PrecisionSpinBox, SIGNAL(valueChanged(int)), q, SLOT(setPrecision(int)));
  QObject::connect(this->PrecisionSpinBox, SIGNAL(valueChanged(int)), q, SIGNAL(precisionChanged(int)));
  QObject::connect(this->MinimumSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setMinimum(double)));
  QObject::connect(this->MinimumSpinBox, SIGNAL(valueChanged(double)), q, SIGNAL(minimumChanged(double)));
  QObject::connect(this->MaximumSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setMaximum(double)));
  QObject::connect(this->MaximumSpinBox, SIGNAL(valueChanged(double)), q, SIGNAL(maximumChanged(double)));
  QObject::connect(this->CoefficientSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setCoefficient(double)));
  QObject::connect(this->CoefficientSpinBox, SIGNAL(valueChanged(double)), q, SIGNAL(coefficientChanged(double)));
  QObject::connect(this->OffsetSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setOffset(double)));
  QObject::connect(this->OffsetSpinBox, SIGNAL(valueChanged(double)), q, SIGNAL(offsetChanged(double)));
  // This also fires when code changes the selection, so updateWidgetFromNode() blocks it while it
  // only shows a preset.
  QObject::connect(this->PresetNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(setUnitFromPreset(vtkKSDLNode*)));

  // Brings the form in line with the default flags. No refresh from a node happens during
  // construction.
  this->updatePropertyWidgets();
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidgetPrivate::setRangeValue(ctkDoubleSpinBox* spinBox, double value)
{
  // Takes the larger of precision and need: at precision 0 the value 0.75 needs 2 decimals and
  // gets 2; at precision 3 the value 10000 gets 3. The precision is read from its editor, which
  // must therefore be filled first.
  const int decimals = qMax(this->PrecisionSpinBox->value(), ctk::significantDecimals(value));
  if (spinBox->decimals() != decimals)
  {
    spinBox->setDecimals(decimals);
  }
  // Set after the decimals, because the spin box rounds to the decimals it has at this moment.
  spinBox->setValue(value);
}

//-----------------------------------------------------------------------------
QList<QPair<int, QPair<QWidget*, QWidget*>>> qKSDLUnitWidgetPrivate::propertyWidgets() const
{
  typedef QPair<QWidget*, QWidget*> Row;
  return QList<QPair<int, Row>>()
         << qMakePair(int(qKSDLUnitWidget::Preset), Row(this->PresetLabel, this->PresetNodeComboBox))
         << qMakePair(int(qKSDLUnitWidget::Name), Row(this->NameLabel, this->NameLineEdit))
         << qMakePair(int(qKSDLUnitWidget::Quantity), Row(this->QuantityLabel, this->QuantityLineEdit))
         << qMakePair(int(qKSDLUnitWidget::Precision), Row(this->PrecisionLabel, this->PrecisionSpinBox))
         << qMakePair(int(qKSDLUnitWidget::Prefix), Row(this->PrefixLabel, this->PrefixLineEdit))
         << qMakePair(int(qKSDLUnitWidget::Suffix), Row(this->SuffixLabel, this->SuffixLineEdit))
         << qMakePair(int(qKSDLUnitWidget::Minimum), Row(this->MinimumValueLabel, this->MinimumSpinBox))
         << qMakePair(int(qKSDLUnitWidget::Maximum), Row(this->MaximumValueLabel, this->MaximumSpinBox))
         << qMakePair(int(qKSDLUnitWidget::Coefficient), Row(this->CoefficientLabel, this->CoefficientSpinBox))
         << qMakePair(int(qKSDLUnitWidget::Offset), Row(this->OffsetLabel, this->OffsetSpinBox));
}

//-----------------------------------------------------------------------------
QList<QWidget*> qKSDLUnitWidgetPrivate::nodeEditors() const
{
  // The quantity editor is left out, so its enabled state follows the editable flags alone. Each
  // editor listed here also needs a row in propertyWidgets(), where the refresh looks up its flag.
  return QList<QWidget*>() << this->PresetNodeComboBox << this->NameLineEdit << this->PrefixLineEdit
                           << this->SuffixLineEdit << this->PrecisionSpinBox << this->MinimumSpinBox
                           << this->MaximumSpinBox << this->CoefficientSpinBox << this->OffsetSpinBox;
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidgetPrivate::updatePropertyWidgets()
{
  for (const auto& property : this->propertyWidgets())
  {
    const bool displayed = this->DisplayedProperties.testFlag(qKSDLUnitWidget::UnitProperty(property.first));
    const bool editable = this->EditableProperties.testFlag(qKSDLUnitWidget::UnitProperty(property.first));
    property.second.first->setVisible(displayed);
    property.second.second->setVisible(displayed);
    property.second.first->setEnabled(editable);
    property.second.second->setEnabled(editable);
  }
  // The comparison works because Preset is the lowest flag: with the Preset bit set, a value above
  // it means that some other flag is set too. Preset alone gives 1 > 1, so there is no line.
  this->SeparationLine->setVisible(this->DisplayedProperties.testFlag(qKSDLUnitWidget::Preset) &&
                                   int(this->DisplayedProperties) > int(qKSDLUnitWidget::Preset));
}

//-----------------------------------------------------------------------------
qKSDLUnitWidget::qKSDLUnitWidget(QWidget* parentWidget)
  : Superclass(parentWidget)
  , d_ptr(new qKSDLUnitWidgetPrivate(*this))
{
  Q_D(qKSDLUnitWidget);
  d->setupUi(this);
}

//-----------------------------------------------------------------------------
qKSDLUnitWidget::~qKSDLUnitWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setKSDLScene(vtkKSDLScene* scene)
{
  this->Superclass::setKSDLScene(scene);
  // The preset selector gets the scene inside this refresh, and only while a node is edited;
  // otherwise it gets it when a node is set.
  this->updateWidgetFromNode();
}

//-----------------------------------------------------------------------------
vtkKSDLNode* qKSDLUnitWidget::currentNode() const
{
  Q_D(const qKSDLUnitWidget);
  return d->CurrentNode;
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setCurrentNode(vtkKSDLNode* node)
{
  Q_D(qKSDLUnitWidget);
  // A node of another class becomes null here and is handled as no node.
  vtkKSDLUnitNode* unitNode = vtkKSDLUnitNode::SafeDownCast(node);
  // Moves the observer from the old node to the new one, so it has to run while CurrentNode is
  // still the old node. Otherwise the old node would go on refreshing this widget.
  this->qvtkReconnect(d->CurrentNode, unitNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromNode()));
  d->CurrentNode = unitNode;
  this->updateWidgetFromNode();
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::updateWidgetFromNode()
{
  Q_D(qKSDLUnitWidget);
  vtkKSDLUnitNode* unit = d->CurrentNode;
  const QList<QPair<int, QPair<QWidget*, QWidget*>>> rows = d->propertyWidgets();
  for (QWidget* editor : d->nodeEditors())
  {
    int flag = 0;
    // Finds the flag of the editor by comparing pointers, as nodeEditors() lists widgets without
    // their flags.
    for (const auto& row : rows)
    {
      if (row.second.second == editor)
      {
        flag = row.first;
      }
    }
    // Both conditions are needed: a node to write to and the flag that allows editing.
    editor->setEnabled(unit != nullptr && d->EditableProperties.testFlag(UnitProperty(flag)));
  }

  // The previous value is restored at the end instead of false, so that a nested use does not lift
  // the protection of the outer one.
  const bool wasUpdating = d->UpdatingFromNode;
  d->UpdatingFromNode = true;
  if (unit)
  {
    // The presets of the node's quantity, none of them applied; the one the
    // node's values are (the preset chosen last) is shown as chosen, else
    // none ("Select a preset" after a choice said nothing of what it was).
    const bool wasBlocking = d->PresetNodeComboBox->blockSignals(true);
    // The filter comes before the scene and the selection, so the preset to be shown is among the
    // nodes listed.
    d->PresetNodeComboBox->addAttribute("vtkKSDLUnitNode", "Quantity", QString::fromUtf8(unit->GetQuantity()));
    d->PresetNodeComboBox->setKSDLScene(this->ksdlScene());
    d->PresetNodeComboBox->setCurrentNode(d->presetOf(unit, this->ksdlScene()));
    d->PresetNodeComboBox->blockSignals(wasBlocking);

    // A node may have no name, which is shown as an empty text.
    d->NameLineEdit->setText(QString::fromUtf8(unit->GetName() ? unit->GetName() : ""));
    d->QuantityLineEdit->setText(QString::fromUtf8(unit->GetQuantity()));
    d->SuffixLineEdit->setText(QString::fromUtf8(unit->GetSuffix()));
    d->PrefixLineEdit->setText(QString::fromUtf8(unit->GetPrefix()));
    // Has to come before the range, coefficient and offset: a changed precision calls
    // setPrecision(), which sets the decimals of those four editors and could round values already
    // shown.
    d->PrecisionSpinBox->setValue(unit->GetPrecision());
    d->setRangeValue(d->MinimumSpinBox, unit->GetMinimumValue());
    d->setRangeValue(d->MaximumSpinBox, unit->GetMaximumValue());
    d->CoefficientSpinBox->setValue(unit->GetDisplayCoefficient());
    d->OffsetSpinBox->setValue(unit->GetDisplayOffset());
  }
  else
  {
    d->NameLineEdit->clear();
    d->QuantityLineEdit->clear();
    d->SuffixLineEdit->clear();
    d->PrefixLineEdit->clear();
    // There is no node to write to, but the changed signals still go out, so listeners see these
    // defaults. The maximum 1000 is also the state from which the next node's range is shown.
    d->PrecisionSpinBox->setValue(3);
    d->MinimumSpinBox->setValue(-1000.);
    d->MaximumSpinBox->setValue(1000.);
    d->CoefficientSpinBox->setValue(1.);
    d->OffsetSpinBox->setValue(0.);
  }
  d->UpdatingFromNode = wasUpdating;
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setName(const QString& name)
{
  Q_D(qKSDLUnitWidget);
  // This check stands in each setter. Without its second half an editor that rounds would write
  // the rounded value into the node that is just being shown.
  if (d->CurrentNode && !d->UpdatingFromNode)
  {
    d->CurrentNode->SetName(name.toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setQuantity(const QString& quantity)
{
  Q_D(qKSDLUnitWidget);
  if (d->CurrentNode && !d->UpdatingFromNode)
  {
    // The node's event refreshes the widget before this call returns, so the preset list already
    // follows the new quantity.
    d->CurrentNode->SetQuantity(quantity.toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setPrefix(const QString& prefix)
{
  Q_D(qKSDLUnitWidget);
  if (d->CurrentNode && !d->UpdatingFromNode)
  {
    d->CurrentNode->SetPrefix(prefix.toUtf8().constData());
  }
  // Outside the check on purpose of the refresh: the prefix line edit calls this setter while the
  // node is being shown, and the range editors must follow then too, as well as when there is no
  // node.
  d->MinimumSpinBox->setPrefix(prefix);
  d->MaximumSpinBox->setPrefix(prefix);
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setSuffix(const QString& suffix)
{
  Q_D(qKSDLUnitWidget);
  if (d->CurrentNode && !d->UpdatingFromNode)
  {
    d->CurrentNode->SetSuffix(suffix.toUtf8().constData());
  }
  // Reached during a refresh as well, so minimum and maximum are shown with the node's current
  // suffix.
  d->MinimumSpinBox->setSuffix(suffix);
  d->MaximumSpinBox->setSuffix(suffix);
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setPrecision(int precision)
{
  Q_D(qKSDLUnitWidget);
  if (d->CurrentNode && !d->UpdatingFromNode)
  {
    // Triggers a full refresh before the lines below run. The precision editor already holds this
    // value if the change came from it, so it does not signal again.
    d->CurrentNode->SetPrecision(precision);
  }
  // Fewer decimals may round the range shown: the node keeps its values
  // while they are being shown.
  const bool wasUpdating = d->UpdatingFromNode;
  d->UpdatingFromNode = true;
  // The node's own value is preferred, because the editor may hold a rounded one from which the
  // decimals needed could no longer be told.
  const double minimum = d->CurrentNode ? d->CurrentNode->GetMinimumValue() : d->MinimumSpinBox->value();
  const double maximum = d->CurrentNode ? d->CurrentNode->GetMaximumValue() : d->MaximumSpinBox->value();
  // Lowering the precision to 0 with a minimum of -0.25 leaves 2 decimals, so the range stays
  // exact on screen. An integral range such as -10000 to 10000 drops to 0 decimals.
  d->MinimumSpinBox->setDecimals(qMax(precision, ctk::significantDecimals(minimum)));
  d->MaximumSpinBox->setDecimals(qMax(precision, ctk::significantDecimals(maximum)));
  d->CoefficientSpinBox->setDecimals(precision);
  d->OffsetSpinBox->setDecimals(precision);
  // When called from updateWidgetFromNode() the flag was already true and must stay so, since the
  // range and scaling values are filled after the precision.
  d->UpdatingFromNode = wasUpdating;
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setMinimum(double minimum)
{
  Q_D(qKSDLUnitWidget);
  if (d->CurrentNode && !d->UpdatingFromNode)
  {
    // The editor is not set here. The node's event brings the value back through setRangeValue(),
    // which also picks the decimals; without a node this setter changes nothing.
    d->CurrentNode->SetMinimumValue(minimum);
  }
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setMaximum(double maximum)
{
  Q_D(qKSDLUnitWidget);
  if (d->CurrentNode && !d->UpdatingFromNode)
  {
    d->CurrentNode->SetMaximumValue(maximum);
  }
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setCoefficient(double coefficient)
{
  Q_D(qKSDLUnitWidget);
  if (d->CurrentNode && !d->UpdatingFromNode)
  {
    // Same path as the range: the value is shown by the refresh that the node's event starts, not
    // by this setter.
    d->CurrentNode->SetDisplayCoefficient(coefficient);
  }
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setOffset(double offset)
{
  Q_D(qKSDLUnitWidget);
  if (d->CurrentNode && !d->UpdatingFromNode)
  {
    d->CurrentNode->SetDisplayOffset(offset);
  }
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setUnitFromPreset(vtkKSDLNode* presetNode)
{
  Q_D(qKSDLUnitWidget);
  vtkKSDLUnitNode* preset = vtkKSDLUnitNode::SafeDownCast(presetNode);
  vtkKSDLUnitNode* unit = d->CurrentNode;
  // Null arrives when the none item is chosen, and then the unit keeps its values.
  if (!preset || !unit)
  {
    return;
  }
  // Holds back the modified events of the setters below. Otherwise the first one would refresh the
  // widget with the new quantity and the old suffix, precision and range.
  const int wasModifying = unit->StartModify();
  unit->SetQuantity(preset->GetQuantity());
  unit->SetPrefix(preset->GetPrefix());
  unit->SetSuffix(preset->GetSuffix());
  unit->SetPrecision(preset->GetPrecision());
  unit->SetMinimumValue(preset->GetMinimumValue());
  unit->SetMaximumValue(preset->GetMaximumValue());
  unit->SetDisplayCoefficient(preset->GetDisplayCoefficient());
  unit->SetDisplayOffset(preset->GetDisplayOffset());
  // Sends one event for the whole copy, and the refresh it causes finds the preset by its values.
  // Passing the saved state back keeps an outer StartModify() in effect.
  unit->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
QString qKSDLUnitWidget::name() const
{
  Q_D(const qKSDLUnitWidget);
  // The getters read the editors, not the node, so without a node they return the defaults that
  // the refresh put there.
  return d->NameLineEdit->text();
}

QString qKSDLUnitWidget::quantity() const
{
  Q_D(const qKSDLUnitWidget);
  return d->QuantityLineEdit->text();
}

QString qKSDLUnitWidget::prefix() const
{
  Q_D(const qKSDLUnitWidget);
  return d->PrefixLineEdit->text();
}

QString qKSDLUnitWidget::suffix() const
{
  Q_D(const qKSDLUnitWidget);
  return d->SuffixLineEdit->text();
}

int qKSDLUnitWidget::precision() const
{
  Q_D(const qKSDLUnitWidget);
  // Also the lower limit for the decimals of the range editors, see setRangeValue().
  return d->PrecisionSpinBox->value();
}

double qKSDLUnitWidget::minimum() const
{
  Q_D(const qKSDLUnitWidget);
  return d->MinimumSpinBox->value();
}

double qKSDLUnitWidget::maximum() const
{
  Q_D(const qKSDLUnitWidget);
  // Exact for a fine range as well: a node's maximum of 0.75 at precision 0 is returned as 0.75
  // and not as 1, since the editor was given 2 decimals.
  return d->MaximumSpinBox->value();
}

double qKSDLUnitWidget::coefficient() const
{
  Q_D(const qKSDLUnitWidget);
  // May carry more decimals than the precision, as this editor adapts its decimals to the value it
  // is given.
  return d->CoefficientSpinBox->value();
}

double qKSDLUnitWidget::offset() const
{
  Q_D(const qKSDLUnitWidget);
  return d->OffsetSpinBox->value();
}

//-----------------------------------------------------------------------------
qKSDLUnitWidget::UnitProperties qKSDLUnitWidget::displayedProperties() const
{
  Q_D(const qKSDLUnitWidget);
  return d->DisplayedProperties;
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setDisplayedProperties(UnitProperties properties)
{
  Q_D(qKSDLUnitWidget);
  if (properties == d->DisplayedProperties)
  {
    return;
  }
  // Stored before the update, which reads the flags from the field. Hidden editors keep their
  // values and go on following the node.
  d->DisplayedProperties = properties;
  d->updatePropertyWidgets();
}

//-----------------------------------------------------------------------------
qKSDLUnitWidget::UnitProperties qKSDLUnitWidget::editableProperties() const
{
  Q_D(const qKSDLUnitWidget);
  return d->EditableProperties;
}

//-----------------------------------------------------------------------------
void qKSDLUnitWidget::setEditableProperties(UnitProperties properties)
{
  Q_D(qKSDLUnitWidget);
  if (properties == d->EditableProperties)
  {
    return;
  }
  d->EditableProperties = properties;
  d->updatePropertyWidgets();
}
