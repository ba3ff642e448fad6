/*
 * Ties the stored display settings of each quantity to the unit nodes of the scene. It works in
 * two phases, told apart by RowsMade. Until the page is shown or its quantities are asked for,
 * stored values are applied to units, and the units in use are copied back to the settings,
 * without any widgets. After that, one row per quantity does this through registered properties.
 * The logic supplies the scene and the selection node lists the units in use; a change of either
 * leads to updateFromSelectionNode(). Quantity names are lower case wherever they serve as keys.
 */
#include "qTarnelUnitsSettingsPanel.h"

#include "ui_qTarnelUnitsSettingsPanel.h"

#include <qKSDLSettingsUnitWidget.h>
#include <qKSDLUnitWidget.h>
#include <vtkTarnelUnitsLogic.h>

#include <qTarnelCoreApplication.h>

#include <qKSDLNodeComboBox.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLUnitNode.h>

#include <ctkCollapsibleGroupBox.h>

#include <vtkCommand.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QDebug>
#include <QMap>
#include <QSettings>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

//-----------------------------------------------------------------------------
class qTarnelUnitsSettingsPanelPrivate : public Ui_qTarnelUnitsSettingsPanel
{
  Q_DECLARE_PUBLIC(qTarnelUnitsSettingsPanel);

protected:
  qTarnelUnitsSettingsPanel* const q_ptr;

public:
  explicit qTarnelUnitsSettingsPanelPrivate(qTarnelUnitsSettingsPanel& object)
    : q_ptr(&object)
  {
  }

  void init();
  void setScene(vtkKSDLScene* scene);
  /// The rows of the default quantities and of every quantity met so far,
  /// each with the panel's scene.
  void addSceneRows();
  void addQuantity(const QString& quantity);
  void registerProperties(const QString& quantity, qKSDLSettingsUnitWidget* row);
  void makeRows();

  /// Until the rows are made: what registering a new quantity's keys does,
  /// without the row. The values stored under the quantity's keys go to the
  /// unit node its row would edit first (the node of the stored "/id", or
  /// without one the scene's first unit node of that quantity), and the keys
  /// not stored yet get that node's values.
  void applyStoredSettings(const QString& quantity);
  /// Until the rows are made: what a row showing \a unit stores, the unit's
  /// ID and properties under the quantity's keys.
  void storeUnitSettings(const QString& quantity, vtkKSDLUnitNode* unit);

  // The logic is kept alive by this pointer, while the scene and the selection node below are held
  // weakly: they turn null when they are deleted elsewhere, so code that uses them tests them
  // first.
  vtkSmartPointer<vtkTarnelUnitsLogic> Logic;
  vtkWeakPointer<vtkKSDLScene> Scene;
  // Keyed by lower-case quantity. The rows belong to their group boxes through Qt's parent
  // relation, so the map does not delete them.
  QMap<QString, qKSDLSettingsUnitWidget*> Quantities;
  vtkWeakPointer<vtkKSDLSelectionNode> SelectionNode;
  /// The rows are made when the page is first shown or its quantities are
  /// first asked for; until then the stored settings and the scene's units
  /// are kept in step without them.
  bool RowsMade = false;
  /// Quantities met before the rows are made (lower case, in order).
  QStringList PendingQuantities;
};

namespace
{
// The rows appear on the page in this order, whereas quantities() returns the sorted keys of the
// map.
const char* const DefaultQuantities[] = { "length", "time", "frequency", "velocity", "intensity" };

// Null when there is no application object, so callers test the result before they read or write.
QSettings* userSettings()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->userSettings() : nullptr;
}

/// Writes \a value under \a key unless it is stored already: the settings
/// file is not rewritten for values it holds.
void storeValue(QSettings* settings, const QString& key, const QVariant& value)
{
  // A missing key is tested separately, so that the first write does not depend on how an invalid
  // QVariant compares with the new value.
  if (!settings->contains(key) || settings->value(key) != value)
  {
    settings->setValue(key, value);
  }
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanelPrivate::init()
{
  Q_Q(qTarnelUnitsSettingsPanel);
  this->setupUi(q);
  QObject::connect(this->ShowAllCheckBox, SIGNAL(toggled(bool)), q, SLOT(showAll(bool)));
  // toggled() is emitted only when the state changes, so this reaches showAll() only if the form
  // starts with the box checked.
  this->ShowAllCheckBox->setChecked(false);
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanelPrivate::setScene(vtkKSDLScene* scene)
{
  Q_Q(qTarnelUnitsSettingsPanel);
  if (scene == this->Scene)
  {
    return;
  }
  this->Scene = scene;
  if (this->RowsMade)
  {
    this->addSceneRows();
  }
  else if (scene)
  {
    // Stored values go into the units before the selection node is followed below, so that its
    // first update copies back the restored values and not the ones the scene came with. A
    // quantity already listed is not applied again.
    for (const char* quantity : DefaultQuantities)
    {
      if (!this->PendingQuantities.contains(quantity))
      {
        this->PendingQuantities << quantity;
        this->applyStoredSettings(quantity);
      }
    }
  }
  // The scene's selection node is found by its fixed ID; without a scene the result is null, and
  // the reconnection below then only drops the old connection.
  vtkKSDLSelectionNode* selectionNode =
    scene ? vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton")) : nullptr;
  if (selectionNode != this->SelectionNode)
  {
    // The old node must still be in SelectionNode here, because the reconnection uses it to find
    // the connection to remove.
    q->qvtkReconnect(this->SelectionNode, selectionNode, vtkKSDLSelectionNode::UnitModifiedEvent, q,
      SLOT(updateFromSelectionNode()));
    this->SelectionNode = selectionNode;
    q->updateFromSelectionNode();
  }
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanelPrivate::addSceneRows()
{
  for (const char* quantity : DefaultQuantities)
  {
    if (!this->Quantities.contains(quantity))
    {
      this->addQuantity(quantity);
    }
  }
  // This list usually repeats the default quantities, which setScene() puts there; the test
  // against the map keeps each quantity to one row.
  for (const QString& quantity : this->PendingQuantities)
  {
    if (!this->Quantities.contains(quantity))
    {
      this->addQuantity(quantity);
    }
  }
  // Rows just added have the scene already; this is for rows that were made earlier, without a
  // scene or with another one.
  for (qKSDLSettingsUnitWidget* row : this->Quantities)
  {
    row->unitComboBox()->setKSDLScene(this->Scene);
  }
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanelPrivate::makeRows()
{
  Q_Q(qTarnelUnitsSettingsPanel);
  if (this->RowsMade)
  {
    return;
  }
  // Set before any row is added, because adding one emits quantitiesChanged(): a slot that answers
  // by calling quantities() comes back to makeRows() and has to return at once instead of starting
  // over.
  this->RowsMade = true;
  // Without a scene no row is made yet, but the phase has changed all the same, and setScene()
  // adds the rows when a scene arrives.
  if (this->Scene)
  {
    this->addSceneRows();
    q->updateFromSelectionNode();
  }
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanelPrivate::applyStoredSettings(const QString& quantity)
{
  QSettings* settings = userSettings();
  if (!settings || !this->Scene)
  {
    return;
  }
  const std::string quantityName = quantity.toStdString();
  auto isUnitOfQuantity = [&quantityName](vtkKSDLNode* node) {
    vtkKSDLUnitNode* unit = vtkKSDLUnitNode::SafeDownCast(node);
    return unit && quantityName == unit->GetQuantity();
  };
  vtkKSDLUnitNode* unit = nullptr;
  if (settings->contains(quantity + "/id"))
  {
    // A stored ID the scene has no unit of this quantity for selects nothing.
    vtkKSDLNode* node = this->Scene->GetNodeByID(settings->value(quantity + "/id").toString().toUtf8().constData());
    unit = isUnitOfQuantity(node) ? vtkKSDLUnitNode::SafeDownCast(node) : nullptr;
  }
  else
  {
    std::vector<vtkKSDLNode*> nodes;
    this->Scene->GetNodesByClass("vtkKSDLUnitNode", nodes);
    auto first = std::find_if(nodes.begin(), nodes.end(), isUnitOfQuantity);
    unit = first != nodes.end() ? vtkKSDLUnitNode::SafeDownCast(*first) : nullptr;
    // Storing the ID makes the next call look this unit up directly, whatever unit of the quantity
    // then comes first in the scene.
    if (unit)
    {
      settings->setValue(quantity + "/id", QString::fromUtf8(unit->GetID()));
    }
  }
  // With no unit to work on, the other keys are neither read nor filled in.
  if (!unit)
  {
    return;
  }
  // The editors' ranges bound what a stored value can set.
  auto storedText = [&](const char* suffix, const char* current, void (vtkKSDLUnitNode::*set)(const char*)) {
    const QString key = quantity + suffix;
    if (settings->contains(key))
    {
      (unit->*set)(settings->value(key).toString().toUtf8().constData());
    }
    else
    {
      settings->setValue(key, QString::fromUtf8(current));
    }
  };
  // Three cases: a missing key is filled with the unit's current value, a text that is no number
  // leaves both the unit and the key as they are, and a number is brought into the range and set.
  // The returns leave only this helper, so one bad value does not stop the others from being
  // applied.
  auto storedNumber = [&](const char* suffix, double current, double minimum, double maximum, auto set) {
    const QString key = quantity + suffix;
    if (!settings->contains(key))
    {
      settings->setValue(key, current);
      return;
    }
    bool ok = false;
    const double value = settings->value(key).toDouble(&ok);
    if (!ok)
    {
      qWarning() << "qTarnelUnitsSettingsPanel: stored value" << settings->value(key) << "of key" << key
                 << "is not a number; the unit keeps its value";
      return;
    }
    set(qBound(minimum, value, maximum));
  };
  // The setters between StartModify() and EndModify() count as one modification, so observers need
  // not react to a half-restored unit. The returned state is handed back at the end, which lets
  // this pair sit inside an outer one.
  const int wasModifying = unit->StartModify();
  storedText("/prefix", unit->GetPrefix(), &vtkKSDLUnitNode::SetPrefix);
  storedText("/suffix", unit->GetSuffix(), &vtkKSDLUnitNode::SetSuffix);
  const QString precisionKey = quantity + "/precision";
  if (settings->contains(precisionKey))
  {
    bool ok = false;
    const int precision = settings->value(precisionKey).toInt(&ok);
    if (ok)
    {
      // Limited to 0 to 16 decimals: a stored 20 sets 16 and a stored -1 sets 0.
      unit->SetPrecision(qBound(0, precision, 16));
    }
    else
    {
      qWarning() << "qTarnelUnitsSettingsPanel: stored value" << settings->value(precisionKey) << "of key"
                 << precisionKey << "is not a number; the unit keeps its value";
    }
  }
  else
  {
    settings->setValue(precisionKey, unit->GetPrecision());
  }
  // Shared by the four numbers below. A stored 5e9 sets 1e9 and a stored -5e9 sets -1e9, while the
  // stored value itself is not rewritten here.
  const double range = 1e9;
  storedNumber("/minimum", unit->GetMinimumValue(), -range, range, [unit](double v) { unit->SetMinimumValue(v); });
  storedNumber("/maximum", unit->GetMaximumValue(), -range, range, [unit](double v) { unit->SetMaximumValue(v); });
  storedNumber("/coefficient", unit->GetDisplayCoefficient(), -range, range,
    [unit](double v) { unit->SetDisplayCoefficient(v); });
  storedNumber("/offset", unit->GetDisplayOffset(), -range, range, [unit](double v) { unit->SetDisplayOffset(v); });
  unit->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanelPrivate::storeUnitSettings(const QString& quantity, vtkKSDLUnitNode* unit)
{
  QSettings* settings = userSettings();
  if (!settings || !unit)
  {
    return;
  }
  // The ID is stored along with the values, so that applyStoredSettings() later gives them back to
  // the same unit.
  storeValue(settings, quantity + "/id", QString::fromUtf8(unit->GetID()));
  storeValue(settings, quantity + "/prefix", QString::fromUtf8(unit->GetPrefix()));
  storeValue(settings, quantity + "/suffix", QString::fromUtf8(unit->GetSuffix()));
  storeValue(settings, quantity + "/precision", unit->GetPrecision());
  storeValue(settings, quantity + "/minimum", unit->GetMinimumValue());
  storeValue(settings, quantity + "/maximum", unit->GetMaximumValue());
  storeValue(settings, quantity + "/coefficient", unit->GetDisplayCoefficient());
  storeValue(settings, quantity + "/offset", unit->GetDisplayOffset());
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanelPrivate::addQuantity(const QString& name)
{
  Q_Q(qTarnelUnitsSettingsPanel);
  const QString quantity = name.toLower();
  QString title = quantity;
  // Indexing an empty string is not allowed, hence the test. For "length" the title becomes
  // "Length" and the object names "LengthGroupBox" and "LengthUnitWidget".
  if (!title.isEmpty())
  {
    title[0] = title[0].toUpper();
  }
  ctkCollapsibleGroupBox* group = new ctkCollapsibleGroupBox(q);
  group->setTitle(title);
  group->setObjectName(title + "GroupBox");
  QVBoxLayout* layout = new QVBoxLayout(group);
  layout->setSizeConstraint(QLayout::SetMaximumSize);

  qKSDLSettingsUnitWidget* row = new qKSDLSettingsUnitWidget(group);
  row->setObjectName(title + "UnitWidget");
  row->setUnitsLogic(this->Logic);
  qKSDLNodeComboBox* selector = row->unitComboBox();
  selector->setNodeTypes(QStringList() << "vtkKSDLUnitNode");
  // Limits the selector to units whose Quantity attribute is this quantity; it is set before the
  // scene, so the selector has its filter when it first meets the nodes.
  selector->addAttribute("vtkKSDLUnitNode", "Quantity", quantity);
  selector->setKSDLScene(this->Scene);
  // The user cannot choose here, but code still can: updateFromSelectionNode() and the registered
  // "/id" setting select the unit.
  selector->setEnabled(false);
  row->unitWidget()->setDisplayedProperties(
    this->ShowAllCheckBox->isChecked() ? qKSDLUnitWidget::All : qKSDLUnitWidget::Precision);
  layout->addWidget(row);
  this->QuantitiesLayout->addWidget(group);
  // The row enters the map before its properties are registered. Registering can change a unit,
  // and if that leads back to updateFromSelectionNode(), the quantity is found there and gets no
  // second row.
  this->Quantities[quantity] = row;
  this->registerProperties(quantity, row);
  emit q->quantitiesChanged(this->Quantities.keys());
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanelPrivate::registerProperties(const QString& quantity, qKSDLSettingsUnitWidget* row)
{
  Q_Q(qTarnelUnitsSettingsPanel);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QSettings* settings = app ? app->userSettings() : nullptr;
  qKSDLUnitWidget* unit = row->unitWidget();
  // The ID has to come first, since it selects the unit that the setters behind the other keys
  // write into. Selecting a unit also makes the editors emit their change signals; were the prefix
  // registered already, for example, the unit's own prefix would replace the stored one before it
  // could be applied.
  q->registerProperty(quantity + "/id", row->unitComboBox(), "currentNodeID", SIGNAL(currentNodeIDChanged(QString)),
    QString(), ctkSettingsPanel::OptionNone, settings);
  q->registerProperty(quantity + "/prefix", unit, "prefix", SIGNAL(prefixChanged(QString)), QString(),
    ctkSettingsPanel::OptionNone, settings);
  q->registerProperty(quantity + "/suffix", unit, "suffix", SIGNAL(suffixChanged(QString)), QString(),
    ctkSettingsPanel::OptionNone, settings);
  // Precision also sets the decimals of the minimum, maximum, coefficient and offset editors, so
  // it is in place before their values arrive.
  q->registerProperty(quantity + "/precision", unit, "precision", SIGNAL(precisionChanged(int)), QString(),
    ctkSettingsPanel::OptionNone, settings);
  q->registerProperty(quantity + "/minimum", unit, "minimum", SIGNAL(minimumChanged(double)), QString(),
    ctkSettingsPanel::OptionNone, settings);
  q->registerProperty(quantity + "/maximum", unit, "maximum", SIGNAL(maximumChanged(double)), QString(),
    ctkSettingsPanel::OptionNone, settings);
  q->registerProperty(quantity + "/coefficient", unit, "coefficient", SIGNAL(coefficientChanged(double)), QString(),
    ctkSettingsPanel::OptionNone, settings);
  q->registerProperty(quantity + "/offset", unit, "offset", SIGNAL(offsetChanged(double)), QString(),
    ctkSettingsPanel::OptionNone, settings);
}

//-----------------------------------------------------------------------------
qTarnelUnitsSettingsPanel::qTarnelUnitsSettingsPanel(QWidget* parentWidget)
  : Superclass(parentWidget)
  , d_ptr(new qTarnelUnitsSettingsPanelPrivate(*this))
{
  Q_D(qTarnelUnitsSettingsPanel);
  // Called from the constructor's body because d_ptr must be set by then: init() connects
  // showAll() and can trigger it, and showAll() goes through d_ptr.
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelUnitsSettingsPanel::~qTarnelUnitsSettingsPanel() = default;

//-----------------------------------------------------------------------------
QStringList qTarnelUnitsSettingsPanel::quantities() const
{
  Q_D(const qTarnelUnitsSettingsPanel);
  // The cast is needed because this const getter makes the rows on first use, which creates
  // widgets and can emit quantitiesChanged().
  const_cast<qTarnelUnitsSettingsPanelPrivate*>(d)->makeRows();
  return d->Quantities.keys();
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanel::setQuantities(const QStringList& quantities)
{
  Q_D(qTarnelUnitsSettingsPanel);
  // The rows of the scene come first, so that the loop adds only what they lack. It compares in
  // lower case, so "Length" adds nothing beside "length", and rows that are not in the list stay.
  d->makeRows();
  for (const QString& quantity : quantities)
  {
    if (!d->Quantities.contains(quantity.toLower()))
    {
      d->addQuantity(quantity);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanel::setUnitsLogic(vtkTarnelUnitsLogic* logic)
{
  Q_D(qTarnelUnitsSettingsPanel);
  // Runs before Logic is replaced, as it needs the old logic to disconnect from it.
  this->qvtkReconnect(d->Logic, logic, vtkCommand::ModifiedEvent, this, SLOT(onUnitsLogicModified()));
  d->Logic = logic;
  for (qKSDLSettingsUnitWidget* row : d->Quantities)
  {
    row->setUnitsLogic(logic);
  }
  if (logic)
  {
    d->setScene(logic->GetKSDLScene());
    // setScene() returns early when the scene is the same, so the units in use are read again
    // here.
    this->updateFromSelectionNode();
  }
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanel::onUnitsLogicModified()
{
  Q_D(qTarnelUnitsSettingsPanel);
  if (!d->Logic)
  {
    return;
  }
  // The logic may have been given its scene only after it was passed to the panel; this picks the
  // scene up.
  d->setScene(d->Logic->GetKSDLScene());
  this->updateFromSelectionNode();
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanel::updateFromSelectionNode()
{
  Q_D(qTarnelUnitsSettingsPanel);
  if (!d->SelectionNode)
  {
    return;
  }
  std::vector<vtkKSDLNode*> units;
  d->SelectionNode->GetUnitNodes(units);
  for (vtkKSDLNode* node : units)
  {
    vtkKSDLUnitNode* unit = vtkKSDLUnitNode::SafeDownCast(node);
    if (!unit)
    {
      continue;
    }
    const QString quantity = QString::fromUtf8(unit->GetQuantity()).toLower();
    if (!d->RowsMade)
    {
      // On the first meeting the stored values must reach the unit before the unit is stored. Say
      // precision 5 is stored and the unit with the stored ID, which is in use, has 3: applying
      // sets it to 5, and storing then finds nothing to change. In the opposite order, 3 would
      // overwrite the user's 5.
      if (!d->PendingQuantities.contains(quantity))
      {
        // Listed before it is applied, so that a unit change leading back here does not apply the
        // settings a second time.
        d->PendingQuantities << quantity;
        d->applyStoredSettings(quantity);
      }
      d->storeUnitSettings(quantity, unit);
      continue;
    }
    if (!d->Quantities.contains(quantity))
    {
      d->addQuantity(quantity);
    }
    // From here the row takes over: the selector's change signal is registered for the "/id" key,
    // so the new ID reaches the settings without a direct write.
    d->Quantities[quantity]->unitComboBox()->setCurrentNodeID(QString::fromUtf8(unit->GetID()));
  }
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanel::showEvent(QShowEvent* event)
{
  Q_D(qTarnelUnitsSettingsPanel);
  // Runs on every show, but makeRows() does its work only the first time.
  d->makeRows();
  this->Superclass::showEvent(event);
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanel::showAll(bool showAll)
{
  Q_D(qTarnelUnitsSettingsPanel);
  // The taller minimum makes room for the additional editors in each row.
  d->scrollArea->setMinimumHeight(showAll ? 700 : 350);
  // Everything but the name and the quantity.
  const qKSDLUnitWidget::UnitProperties advanced(
    qKSDLUnitWidget::Preset | qKSDLUnitWidget::Precision | qKSDLUnitWidget::Prefix | qKSDLUnitWidget::Suffix |
    qKSDLUnitWidget::Minimum | qKSDLUnitWidget::Maximum | qKSDLUnitWidget::Coefficient | qKSDLUnitWidget::Offset);
  for (qKSDLSettingsUnitWidget* row : d->Quantities)
  {
    row->unitWidget()->setDisplayedProperties(
      showAll ? advanced : qKSDLUnitWidget::UnitProperties(qKSDLUnitWidget::Precision));
  }
}
