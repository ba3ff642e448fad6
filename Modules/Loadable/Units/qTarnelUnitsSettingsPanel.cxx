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

#include <QMap>
#include <QSettings>
#include <QVBoxLayout>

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
  void addQuantity(const QString& quantity);
  void registerProperties(const QString& quantity, qKSDLSettingsUnitWidget* row);

  vtkSmartPointer<vtkTarnelUnitsLogic> Logic;
  vtkWeakPointer<vtkKSDLScene> Scene;
  QMap<QString, qKSDLSettingsUnitWidget*> Quantities;
  vtkWeakPointer<vtkKSDLSelectionNode> SelectionNode;
};

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanelPrivate::init()
{
  Q_Q(qTarnelUnitsSettingsPanel);
  this->setupUi(q);
  QObject::connect(this->ShowAllCheckBox, SIGNAL(toggled(bool)), q, SLOT(showAll(bool)));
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
  for (const char* quantity : { "length", "time", "frequency", "velocity", "intensity" })
  {
    if (!this->Quantities.contains(quantity))
    {
      this->addQuantity(quantity);
    }
  }
  for (qKSDLSettingsUnitWidget* row : this->Quantities)
  {
    row->unitComboBox()->setKSDLScene(scene);
  }
  vtkKSDLSelectionNode* selectionNode =
    scene ? vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton")) : nullptr;
  if (selectionNode != this->SelectionNode)
  {
    q->qvtkReconnect(this->SelectionNode, selectionNode, vtkKSDLSelectionNode::UnitModifiedEvent, q,
                     SLOT(updateFromSelectionNode()));
    this->SelectionNode = selectionNode;
    q->updateFromSelectionNode();
  }
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanelPrivate::addQuantity(const QString& name)
{
  Q_Q(qTarnelUnitsSettingsPanel);
  const QString quantity = name.toLower();
  QString title = quantity;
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
  selector->addAttribute("vtkKSDLUnitNode", "Quantity", quantity);
  selector->setKSDLScene(this->Scene);
  selector->setEnabled(false);
  row->unitWidget()->setDisplayedProperties(this->ShowAllCheckBox->isChecked() ? qKSDLUnitWidget::All
                                                                                : qKSDLUnitWidget::Precision);
  layout->addWidget(row);
  this->QuantitiesLayout->addWidget(group);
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
  q->registerProperty(quantity + "/id", row->unitComboBox(), "currentNodeID", SIGNAL(currentNodeIDChanged(QString)),
                      QString(), ctkSettingsPanel::OptionNone, settings);
  q->registerProperty(quantity + "/prefix", unit, "prefix", SIGNAL(prefixChanged(QString)), QString(),
                      ctkSettingsPanel::OptionNone, settings);
  q->registerProperty(quantity + "/suffix", unit, "suffix", SIGNAL(suffixChanged(QString)), QString(),
                      ctkSettingsPanel::OptionNone, settings);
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
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelUnitsSettingsPanel::~qTarnelUnitsSettingsPanel() = default;

//-----------------------------------------------------------------------------
QStringList qTarnelUnitsSettingsPanel::quantities() const
{
  Q_D(const qTarnelUnitsSettingsPanel);
  return d->Quantities.keys();
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanel::setQuantities(const QStringList& quantities)
{
  Q_D(qTarnelUnitsSettingsPanel);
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
  this->qvtkReconnect(d->Logic, logic, vtkCommand::ModifiedEvent, this, SLOT(onUnitsLogicModified()));
  d->Logic = logic;
  for (qKSDLSettingsUnitWidget* row : d->Quantities)
  {
    row->setUnitsLogic(logic);
  }
  if (logic)
  {
    d->setScene(logic->GetKSDLScene());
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
    if (!d->Quantities.contains(quantity))
    {
      d->addQuantity(quantity);
    }
    d->Quantities[quantity]->unitComboBox()->setCurrentNodeID(QString::fromUtf8(unit->GetID()));
  }
}

//-----------------------------------------------------------------------------
void qTarnelUnitsSettingsPanel::showAll(bool showAll)
{
  Q_D(qTarnelUnitsSettingsPanel);
  d->scrollArea->setMinimumHeight(showAll ? 700 : 350);
  // Everything but the name and the quantity.
  const qKSDLUnitWidget::UnitProperties advanced(
    qKSDLUnitWidget::Preset | qKSDLUnitWidget::Precision | qKSDLUnitWidget::Prefix | qKSDLUnitWidget::Suffix |
    qKSDLUnitWidget::Minimum | qKSDLUnitWidget::Maximum | qKSDLUnitWidget::Coefficient | qKSDLUnitWidget::Offset);
  for (qKSDLSettingsUnitWidget* row : d->Quantities)
  {
    row->unitWidget()->setDisplayedProperties(showAll ? advanced : qKSDLUnitWidget::UnitProperties(
                                                                     qKSDLUnitWidget::Precision));
  }
}
