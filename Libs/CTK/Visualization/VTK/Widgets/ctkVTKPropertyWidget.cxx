/*
 * Connects a set of Qt controls to one vtkProperty in both directions. A change in a control runs
 * the matching setter, which writes to the property. The property's ModifiedEvent then runs
 * updateFromProperty(), which reloads the controls. The Updating flag breaks this loop: while it
 * is set, the setters return without writing. The surface material is left to a nested widget that
 * is given the same property.
 */
#include "ctkVTKPropertyWidget.h"
#include "ui_ctkVTKPropertyWidget.h"

#include <QDebug>

#include <vtkProperty.h>
#include <vtkWeakPointer.h>

//----------------------------------------------------------------------------
class ctkVTKPropertyWidgetPrivate : public Ui_ctkVTKPropertyWidget
{
public:
  // Does not keep the property alive. The pointer turns null when the property is deleted
  // elsewhere, so the setters test it before each write.
  vtkWeakPointer<vtkProperty> Property;
  // True only while updateFromProperty() loads the controls, whose change signals would otherwise
  // write back into the property.
  bool Updating = false;
};

//----------------------------------------------------------------------------
ctkVTKPropertyWidget::ctkVTKPropertyWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkVTKPropertyWidgetPrivate)
{
  Q_D(ctkVTKPropertyWidget);
  d->setupUi(this);
  // Each item carries its VTK constant as data, so the order of the items is free to differ from
  // the values of the constants.
  d->RepresentationComboBox->addItem(tr("Points"), VTK_POINTS);
  d->RepresentationComboBox->addItem(tr("Wireframe"), VTK_WIREFRAME);
  d->RepresentationComboBox->addItem(tr("Surface"), VTK_SURFACE);

  // activated is emitted for a choice by the user, not for setCurrentIndex(). The lambda turns the
  // row into the VTK constant that setRepresentation() expects.
  connect(d->RepresentationComboBox, QOverload<int>::of(&QComboBox::activated), this,
    [this, d](int index) { this->setRepresentation(d->RepresentationComboBox->itemData(index).toInt()); });
  connect(d->PointSizeSliderWidget, &ctkSliderWidget::valueChanged, this, &ctkVTKPropertyWidget::setPointSize);
  connect(d->LineWidthSliderWidget, &ctkSliderWidget::valueChanged, this, &ctkVTKPropertyWidget::setLineWidth);
  connect(d->FrontfaceCullingCheckBox, &QCheckBox::toggled, this, &ctkVTKPropertyWidget::setFrontfaceCulling);
  connect(d->EdgeVisibilityCheckBox, &QCheckBox::toggled, this, &ctkVTKPropertyWidget::setEdgeVisibility);
  connect(d->EdgeColorPickerButton, &ctkColorPickerButton::colorChanged, this, &ctkVTKPropertyWidget::setEdgeColor);
  connect(d->LightingCheckBox, &QCheckBox::toggled, this, &ctkVTKPropertyWidget::setLighting);
  connect(d->ShadingCheckBox, &QCheckBox::toggled, this, &ctkVTKPropertyWidget::setShading);

  // No property is set yet, so this leaves the new widget disabled.
  this->updateFromProperty();
}

//----------------------------------------------------------------------------
ctkVTKPropertyWidget::~ctkVTKPropertyWidget() = default;

//----------------------------------------------------------------------------
vtkProperty* ctkVTKPropertyWidget::property() const
{
  Q_D(const ctkVTKPropertyWidget);
  return d->Property;
}

//----------------------------------------------------------------------------
ctkVTKSurfaceMaterialPropertyWidget* ctkVTKPropertyWidget::materialPropertyWidget() const
{
  Q_D(const ctkVTKPropertyWidget);
  return d->MaterialPropertyWidget;
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidget::setProperty(vtkProperty* newProperty)
{
  Q_D(ctkVTKPropertyWidget);
  // Also covers null when no property is set.
  if (d->Property == newProperty)
  {
    return;
  }
  // Must come before the assignment below, because it needs the old property to move the observer
  // away from it.
  this->qvtkReconnect(d->Property, newProperty, vtkCommand::ModifiedEvent, this, SLOT(updateFromProperty()));
  d->Property = newProperty;
  d->MaterialPropertyWidget->setProperty(newProperty);
  // The observer reports later changes only, so the present values are loaded here.
  this->updateFromProperty();
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidget::updateFromProperty()
{
  Q_D(ctkVTKPropertyWidget);
  vtkProperty* property = d->Property;
  this->setEnabled(property != nullptr);
  if (!property)
  {
    return;
  }
  // From here to the reset below, setValue(), setChecked() and setColor() may emit signals that
  // reach the setters. Without the flag, a value rounded by a control would overwrite the exact
  // one in the property.
  d->Updating = true;
  // findData() gives -1 for a value that has no item, which leaves the box without a selection.
  d->RepresentationComboBox->setCurrentIndex(d->RepresentationComboBox->findData(property->GetRepresentation()));
  d->PointSizeSliderWidget->setValue(property->GetPointSize());
  d->LineWidthSliderWidget->setValue(property->GetLineWidth());
  d->FrontfaceCullingCheckBox->setChecked(property->GetFrontfaceCulling() != 0);
  d->EdgeVisibilityCheckBox->setChecked(property->GetEdgeVisibility() != 0);
  const double* edgeColor = property->GetEdgeColor();
  d->EdgeColorPickerButton->setColor(QColor::fromRgbF(edgeColor[0], edgeColor[1], edgeColor[2]));
  // The edge color can be picked only while edges are drawn.
  d->EdgeColorPickerButton->setEnabled(property->GetEdgeVisibility() != 0);
  d->LightingCheckBox->setChecked(property->GetLighting());
  d->ShadingCheckBox->setChecked(property->GetShading() != 0);
  d->Updating = false;
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidget::setRepresentation(int representation)
{
  Q_D(ctkVTKPropertyWidget);
  if (d->Updating || !d->Property)
  {
    return;
  }
  // The range test relies on the constants being consecutive: points 0, wireframe 1, surface 2. A
  // value of 3 is refused with a warning.
  if (representation < VTK_POINTS || representation > VTK_SURFACE)
  {
    qWarning() << "ctkVTKPropertyWidget::setRepresentation: unknown representation" << representation;
    return;
  }
  d->Property->SetRepresentation(representation);
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidget::setPointSize(double size)
{
  Q_D(ctkVTKPropertyWidget);
  if (!d->Updating && d->Property)
  {
    // The property stores a float, so 0.1 comes back as about 0.1000000015 when the controls
    // reload. The Updating flag keeps that difference from starting another write.
    d->Property->SetPointSize(static_cast<float>(size));
  }
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidget::setLineWidth(double width)
{
  Q_D(ctkVTKPropertyWidget);
  if (!d->Updating && d->Property)
  {
    d->Property->SetLineWidth(static_cast<float>(width));
  }
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidget::setFrontfaceCulling(bool enabled)
{
  Q_D(ctkVTKPropertyWidget);
  if (!d->Updating && d->Property)
  {
    d->Property->SetFrontfaceCulling(enabled ? 1 : 0);
  }
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidget::setEdgeVisibility(bool visible)
{
  Q_D(ctkVTKPropertyWidget);
  if (!d->Updating && d->Property)
  {
    // The resulting ModifiedEvent also brings the edge color button up to date, through
    // updateFromProperty().
    d->Property->SetEdgeVisibility(visible ? 1 : 0);
  }
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidget::setEdgeColor(const QColor& color)
{
  Q_D(ctkVTKPropertyWidget);
  if (!d->Updating && d->Property)
  {
    // QColor's F accessors give components from 0 to 1, the range VTK colors use. Alpha is not
    // passed on.
    d->Property->SetEdgeColor(color.redF(), color.greenF(), color.blueF());
  }
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidget::setLighting(bool enabled)
{
  Q_D(ctkVTKPropertyWidget);
  if (!d->Updating && d->Property)
  {
    d->Property->SetLighting(enabled);
  }
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidget::setShading(bool enabled)
{
  Q_D(ctkVTKPropertyWidget);
  if (!d->Updating && d->Property)
  {
    d->Property->SetShading(enabled ? 1 : 0);
  }
}
