/*
 * Ties a form of controls to one vtkProperty in both directions. A change in a control calls a
 * setter that writes to the property; the property's ModifiedEvent then calls
 * updateFromProperty(), which loads the values back into the controls. The Updating flag in the
 * private class breaks that circle, because the setters do nothing while the controls are being
 * filled. setProperty() moves the observer from the old property to the new one. The row
 * visibility methods work on the form alone and leave the property as it is.
 */
#include "ctkVTKSurfaceMaterialPropertyWidget.h"
#include "ui_ctkVTKSurfaceMaterialPropertyWidget.h"

#include <QDebug>

#include <vtkProperty.h>
#include <vtkWeakPointer.h>

//----------------------------------------------------------------------------
class ctkVTKSurfaceMaterialPropertyWidgetPrivate : public Ui_ctkVTKSurfaceMaterialPropertyWidget
{
public:
  // Weak, so the widget does not keep the property alive; once the property is deleted this reads
  // as null and the setters do nothing.
  vtkWeakPointer<vtkProperty> Property;
  // True while updateFromProperty() fills the controls, which tells the setters that a change
  // signal does not come from the user.
  bool Updating = false;
};

namespace
{
// Label and field are switched together, so that a hidden row leaves no label behind.
void setRowVisible(QWidget* label, QWidget* field, bool visible)
{
  label->setVisible(visible);
  field->setVisible(visible);
}
} // namespace

//----------------------------------------------------------------------------
ctkVTKSurfaceMaterialPropertyWidget::ctkVTKSurfaceMaterialPropertyWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkVTKSurfaceMaterialPropertyWidgetPrivate)
{
  Q_D(ctkVTKSurfaceMaterialPropertyWidget);
  d->setupUi(this);
  // The VTK constant is stored as item data, because the translated text and the position of an
  // item cannot serve as its key. updateFromProperty() finds items by this data and the activated
  // handler reads it back.
  d->InterpolationModeComboBox->addItem(tr("Flat"), VTK_FLAT);
  d->InterpolationModeComboBox->addItem(tr("Gouraud"), VTK_GOURAUD);
  d->InterpolationModeComboBox->addItem(tr("Phong"), VTK_PHONG);
  d->InterpolationModeComboBox->addItem(tr("PBR"), VTK_PBR);

  connect(d->ColorPickerButton, &ctkColorPickerButton::colorChanged, this,
    &ctkVTKSurfaceMaterialPropertyWidget::setColor);
  connect(d->OpacitySliderWidget, &ctkSliderWidget::valueChanged, this,
    &ctkVTKSurfaceMaterialPropertyWidget::setOpacity);
  connect(d->BackfaceCullingCheckBox, &QCheckBox::toggled, this,
    &ctkVTKSurfaceMaterialPropertyWidget::setBackfaceCulling);
  // activated is emitted for a choice by the user and not for setCurrentIndex(), so loading the
  // property does not come through here. The lambda turns the row index into the VTK constant that
  // setInterpolationMode() expects.
  connect(d->InterpolationModeComboBox, QOverload<int>::of(&QComboBox::activated), this,
    [this, d](int index) { this->setInterpolationMode(d->InterpolationModeComboBox->itemData(index).toInt()); });
  connect(d->AmbientSliderWidget, &ctkSliderWidget::valueChanged, this,
    &ctkVTKSurfaceMaterialPropertyWidget::setAmbient);
  connect(d->DiffuseSliderWidget, &ctkSliderWidget::valueChanged, this,
    &ctkVTKSurfaceMaterialPropertyWidget::setDiffuse);
  connect(d->SpecularSliderWidget, &ctkSliderWidget::valueChanged, this,
    &ctkVTKSurfaceMaterialPropertyWidget::setSpecular);
  connect(d->SpecularPowerSliderWidget, &ctkSliderWidget::valueChanged, this,
    &ctkVTKSurfaceMaterialPropertyWidget::setSpecularPower);
  connect(d->MetallicSliderWidget, &ctkSliderWidget::valueChanged, this,
    &ctkVTKSurfaceMaterialPropertyWidget::setMetallic);
  connect(d->RoughnessSliderWidget, &ctkSliderWidget::valueChanged, this,
    &ctkVTKSurfaceMaterialPropertyWidget::setRoughness);

  // No property is set yet, so this leaves the new widget disabled.
  this->updateFromProperty();
}

//----------------------------------------------------------------------------
ctkVTKSurfaceMaterialPropertyWidget::~ctkVTKSurfaceMaterialPropertyWidget() = default;

//----------------------------------------------------------------------------
vtkProperty* ctkVTKSurfaceMaterialPropertyWidget::property() const
{
  Q_D(const ctkVTKSurfaceMaterialPropertyWidget);
  return d->Property;
}

//----------------------------------------------------------------------------
void ctkVTKSurfaceMaterialPropertyWidget::setProperty(vtkProperty* newProperty)
{
  Q_D(ctkVTKSurfaceMaterialPropertyWidget);
  if (d->Property == newProperty)
  {
    return;
  }
  // Must run while d->Property still holds the old property, since that is the object to stop
  // observing.
  this->qvtkReconnect(d->Property, newProperty, vtkCommand::ModifiedEvent, this, SLOT(updateFromProperty()));
  d->Property = newProperty;
  this->updateFromProperty();
}

//----------------------------------------------------------------------------
void ctkVTKSurfaceMaterialPropertyWidget::updateFromProperty()
{
  Q_D(ctkVTKSurfaceMaterialPropertyWidget);
  vtkProperty* property = d->Property;
  this->setEnabled(property != nullptr);
  if (!property)
  {
    // The controls keep the values they showed last; they are just disabled.
    return;
  }
  // Each control that changes below emits its signal and so calls a setter. Without the flag, a
  // value that a control had clamped to its own range would be written back to the property just
  // by showing it.
  d->Updating = true;
  const double* color = property->GetColor();
  // vtkProperty::GetColor() returns a blend of the ambient, diffuse and specular colors weighted
  // by their coefficients, while SetColor() assigns one color to all three. Writing the shown
  // color back would therefore flatten a material with differing colors.
  d->ColorPickerButton->setColor(QColor::fromRgbF(color[0], color[1], color[2]));
  d->OpacitySliderWidget->setValue(property->GetOpacity());
  d->BackfaceCullingCheckBox->setChecked(property->GetBackfaceCulling() != 0);
  // findData() gives -1 for a value that is not in the list, which leaves the combo box without a
  // selection.
  d->InterpolationModeComboBox->setCurrentIndex(d->InterpolationModeComboBox->findData(property->GetInterpolation()));
  d->AmbientSliderWidget->setValue(property->GetAmbient());
  d->DiffuseSliderWidget->setValue(property->GetDiffuse());
  d->SpecularSliderWidget->setValue(property->GetSpecular());
  d->SpecularPowerSliderWidget->setValue(property->GetSpecularPower());
  d->MetallicSliderWidget->setValue(property->GetMetallic());
  d->RoughnessSliderWidget->setValue(property->GetRoughness());
  // Metallic and roughness only mean something for physically based shading.
  const bool pbr = property->GetInterpolation() == VTK_PBR;
  // Set apart from the enabled state of the whole widget: both sliders stay disabled when a
  // property without PBR re-enables the widget.
  d->MetallicSliderWidget->setEnabled(pbr);
  d->RoughnessSliderWidget->setEnabled(pbr);
  d->Updating = false;
}

//----------------------------------------------------------------------------
#define ctkVTKSurfaceMaterialSetter(name, type, expression)       \
  void ctkVTKSurfaceMaterialPropertyWidget::set##name(type value) \
  {                                                               \
    Q_D(ctkVTKSurfaceMaterialPropertyWidget);                     \
    if (d->Updating || !d->Property)                              \
    {                                                             \
      return;                                                     \
    }                                                             \
    expression;                                                   \
  }

// Each line expands to one setter that returns early while the controls are being filled or when
// there is no property. Colors go from QColor to VTK's 0 to 1 components, so (255, 128, 0) is
// stored as about (1.0, 0.502, 0.0). The write fires ModifiedEvent, which runs
// updateFromProperty() before the setter returns.
ctkVTKSurfaceMaterialSetter(Color, const QColor&, d->Property->SetColor(value.redF(), value.greenF(), value.blueF()))
  ctkVTKSurfaceMaterialSetter(Opacity, double, d->Property->SetOpacity(value))
    ctkVTKSurfaceMaterialSetter(BackfaceCulling, bool, d->Property->SetBackfaceCulling(value ? 1 : 0))
      ctkVTKSurfaceMaterialSetter(Ambient, double, d->Property->SetAmbient(value))
        ctkVTKSurfaceMaterialSetter(Diffuse, double, d->Property->SetDiffuse(value))
          ctkVTKSurfaceMaterialSetter(Specular, double, d->Property->SetSpecular(value))
            ctkVTKSurfaceMaterialSetter(SpecularPower, double, d->Property->SetSpecularPower(value))
              ctkVTKSurfaceMaterialSetter(Metallic, double, d->Property->SetMetallic(value))
                ctkVTKSurfaceMaterialSetter(Roughness, double, d->Property->SetRoughness(value))

  //----------------------------------------------------------------------------
  void ctkVTKSurfaceMaterialPropertyWidget::setInterpolationMode(int mode)
{
  Q_D(ctkVTKSurfaceMaterialPropertyWidget);
  // Tested before the mode, so an unknown mode gives no warning when there is no property.
  if (d->Updating || !d->Property)
  {
    return;
  }
  // Relies on the four constants being consecutive, from VTK_FLAT (0) to VTK_PBR (3). A mode of 4
  // or -1 is reported and the property keeps its interpolation.
  if (mode < VTK_FLAT || mode > VTK_PBR)
  {
    qWarning() << "ctkVTKSurfaceMaterialPropertyWidget::setInterpolationMode: unknown mode" << mode;
    return;
  }
  d->Property->SetInterpolation(mode);
}

//----------------------------------------------------------------------------
bool ctkVTKSurfaceMaterialPropertyWidget::isColorVisible() const
{
  Q_D(const ctkVTKSurfaceMaterialPropertyWidget);
  // isHidden() reflects the control's own setting. isVisible() would also be false while the
  // parent window is not shown yet, and the Qt property would then read back wrongly.
  return !d->ColorPickerButton->isHidden();
}

//----------------------------------------------------------------------------
void ctkVTKSurfaceMaterialPropertyWidget::setColorVisible(bool visible)
{
  Q_D(ctkVTKSurfaceMaterialPropertyWidget);
  setRowVisible(d->ColorLabel, d->ColorPickerButton, visible);
}

//----------------------------------------------------------------------------
bool ctkVTKSurfaceMaterialPropertyWidget::isOpacityVisible() const
{
  Q_D(const ctkVTKSurfaceMaterialPropertyWidget);
  return !d->OpacitySliderWidget->isHidden();
}

//----------------------------------------------------------------------------
void ctkVTKSurfaceMaterialPropertyWidget::setOpacityVisible(bool visible)
{
  Q_D(ctkVTKSurfaceMaterialPropertyWidget);
  setRowVisible(d->OpacityLabel, d->OpacitySliderWidget, visible);
}

//----------------------------------------------------------------------------
bool ctkVTKSurfaceMaterialPropertyWidget::isBackfaceCullingVisible() const
{
  Q_D(const ctkVTKSurfaceMaterialPropertyWidget);
  return !d->BackfaceCullingCheckBox->isHidden();
}

//----------------------------------------------------------------------------
void ctkVTKSurfaceMaterialPropertyWidget::setBackfaceCullingVisible(bool visible)
{
  Q_D(ctkVTKSurfaceMaterialPropertyWidget);
  setRowVisible(d->BackfaceCullingLabel, d->BackfaceCullingCheckBox, visible);
}

//----------------------------------------------------------------------------
bool ctkVTKSurfaceMaterialPropertyWidget::isInterpolationModeVisible() const
{
  Q_D(const ctkVTKSurfaceMaterialPropertyWidget);
  return !d->InterpolationModeComboBox->isHidden();
}

//----------------------------------------------------------------------------
void ctkVTKSurfaceMaterialPropertyWidget::setInterpolationModeVisible(bool visible)
{
  Q_D(ctkVTKSurfaceMaterialPropertyWidget);
  setRowVisible(d->InterpolationModeLabel, d->InterpolationModeComboBox, visible);
}
