/*
 * Joins a selector of unit nodes to the widget that edits the selected one. The selector's signal
 * carries the node over, while setUnitsLogic() supplies the edit widget with a second scene, the
 * one its presets are taken from.
 */
#include "qKSDLSettingsUnitWidget.h"

#include "qKSDLUnitWidget.h"
#include "ui_qKSDLSettingsUnitWidget.h"

#include <vtkTarnelUnitsLogic.h>

#include <vtkWeakPointer.h>

//-----------------------------------------------------------------------------
class qKSDLSettingsUnitWidgetPrivate : public Ui_qKSDLSettingsUnitWidget
{
public:
  // Weak, so the row does not keep the logic alive; it serves only to recognise a repeated call.
  vtkWeakPointer<vtkTarnelUnitsLogic> Logic;
};

//-----------------------------------------------------------------------------
qKSDLSettingsUnitWidget::qKSDLSettingsUnitWidget(QWidget* parentWidget)
  : Superclass(parentWidget)
  , d_ptr(new qKSDLSettingsUnitWidgetPrivate)
{
  Q_D(qKSDLSettingsUnitWidget);
  d->setupUi(this);
  // Connected before any scene is set, so the first selection already reaches the unit widget.
  connect(d->UnitNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), d->UnitInfoWidget,
    SLOT(setCurrentNode(vtkKSDLNode*)));
  // The owner chooses the node from code, so label and selector are hidden but keep working.
  d->UnitLabel->setVisible(false);
  d->UnitNodeComboBox->setVisible(false);
}

//-----------------------------------------------------------------------------
qKSDLSettingsUnitWidget::~qKSDLSettingsUnitWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLSettingsUnitWidget::setUnitsLogic(vtkTarnelUnitsLogic* logic)
{
  Q_D(qKSDLSettingsUnitWidget);
  if (logic == d->Logic)
  {
    return;
  }
  d->Logic = logic;
  d->UnitInfoWidget->setKSDLScene(logic ? logic->GetUnitsScene() : nullptr);
}

//-----------------------------------------------------------------------------
qKSDLNodeComboBox* qKSDLSettingsUnitWidget::unitComboBox() const
{
  Q_D(const qKSDLSettingsUnitWidget);
  return d->UnitNodeComboBox;
}

//-----------------------------------------------------------------------------
qKSDLUnitWidget* qKSDLSettingsUnitWidget::unitWidget() const
{
  Q_D(const qKSDLSettingsUnitWidget);
  return d->UnitInfoWidget;
}
