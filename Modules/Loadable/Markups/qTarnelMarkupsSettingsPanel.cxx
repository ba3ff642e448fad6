/*
 * Builds a settings page whose widgets are the only store of its seven default values. Getters
 * read the widgets and setters write to them; a real change makes the widget signal, which runs an
 * on...Changed slot that updates the logic's default display node and then emits the property's
 * own signal. The form is built before any logic is known. setMarkupsLogic() later pulls the
 * logic's defaults into the widgets and only then binds the properties to their settings keys, an
 * order that decides which values get stored.
 */
#include "qTarnelMarkupsSettingsPanel.h"

#include <vtkTarnelMarkupsLogic.h>

#include <vtkKSDLMarkupsDisplayNode.h>

#include <ctkColorPickerButton.h>
#include <ctkSliderWidget.h>

#include <vtkSmartPointer.h>

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

//-----------------------------------------------------------------------------
class qTarnelMarkupsSettingsPanelPrivate
{
  Q_DECLARE_PUBLIC(qTarnelMarkupsSettingsPanel);

public:
  // Only keeps the back pointer: this runs inside the panel's initializer list, before its d_ptr
  // is set. Widgets are built afterwards by init(), from the constructor's body.
  qTarnelMarkupsSettingsPanelPrivate(qTarnelMarkupsSettingsPanel& object)
    : q_ptr(&object)
  {
  }
  void init();
  ctkSliderWidget* addSlider(QFormLayout* form, const char* labelName, const QString& label, const char* name,
    double maximum, double value);
  ctkColorPickerButton* addColorPicker(QFormLayout* form, const char* labelName, const QString& label,
    const char* name);
  /// The logic's default markups display node, or null.
  vtkKSDLMarkupsDisplayNode* defaultDisplayNode() const;

  // Not owned: the panel owns this object through d_ptr.
  qTarnelMarkupsSettingsPanel* q_ptr;
  // Null until setMarkupsLogic() is called. Until then edits still change the widgets and emit the
  // property signals, but reach no display node.
  vtkSmartPointer<vtkTarnelMarkupsLogic> MarkupsLogic;
  // Plain pointers, since the widgets are children of the panel and are deleted with it. init()
  // fills them during construction, so getters and setters use them without a null check.
  QComboBox* defaultGlyphTypeComboBox = nullptr;
  ctkColorPickerButton* defaultSelectedColorPickerButton = nullptr;
  ctkColorPickerButton* defaultUnselectedColorPickerButton = nullptr;
  ctkColorPickerButton* defaultActiveColorPickerButton = nullptr;
  ctkSliderWidget* defaultGlyphScaleSliderWidget = nullptr;
  ctkSliderWidget* defaultTextScaleSliderWidget = nullptr;
  ctkSliderWidget* defaultOpacitySliderWidget = nullptr;
};

//-----------------------------------------------------------------------------
ctkSliderWidget* qTarnelMarkupsSettingsPanelPrivate::addSlider(QFormLayout* form, const char* labelName,
  const QString& label, const char* name, double maximum, double value)
{
  Q_Q(qTarnelMarkupsSettingsPanel);
  // Label and slider get the panel as parent, which settles their ownership before the form lays
  // them out.
  QLabel* text = new QLabel(label, q);
  text->setObjectName(labelName);
  ctkSliderWidget* slider = new ctkSliderWidget(q);
  slider->setObjectName(name);
  slider->setSingleStep(0.1);
  // The limit comes before the value, so that the value is checked against the final range. For
  // opacity both are 1.0, which puts the slider at its upper end. The lower limit stays the
  // widget's own.
  slider->setMaximum(maximum);
  slider->setValue(value);
  form->addRow(text, slider);
  return slider;
}

//-----------------------------------------------------------------------------
ctkColorPickerButton* qTarnelMarkupsSettingsPanelPrivate::addColorPicker(QFormLayout* form, const char* labelName,
  const QString& label, const char* name)
{
  Q_Q(qTarnelMarkupsSettingsPanel);
  QLabel* text = new QLabel(label, q);
  text->setObjectName(labelName);
  ctkColorPickerButton* picker = new ctkColorPickerButton(q);
  picker->setObjectName(name);
  // Without this the button would show the name of the colour as its text.
  picker->setDisplayColorName(false);
  form->addRow(text, picker);
  return picker;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsSettingsPanelPrivate::init()
{
  Q_Q(qTarnelMarkupsSettingsPanel);
  q->setObjectName("qTarnelMarkupsSettingsPanel");
  q->setWindowTitle(qTarnelMarkupsSettingsPanel::tr("Markups Settings"));
  // Constructing the layout with the panel as parent installs it on the panel. Rows appear in the
  // order of the addRow() calls, including those made by the two helpers.
  QFormLayout* form = new QFormLayout(q);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

  QLabel* glyphLabel = new QLabel(qTarnelMarkupsSettingsPanel::tr("Default glyph type:"), q);
  glyphLabel->setObjectName("defaultGlyphTypeLabel");
  this->defaultGlyphTypeComboBox = new QComboBox(q);
  this->defaultGlyphTypeComboBox->setObjectName("defaultGlyphTypeComboBox");
  this->defaultGlyphTypeComboBox->setToolTip(qTarnelMarkupsSettingsPanel::tr("The symbol used for the markup"));
  // These texts are data as well as labels, so they are not translated: they are what is stored
  // under "Markups/GlyphType", compared with GetGlyphTypeAsString() and passed to
  // GetGlyphTypeFromString(). Changing one means stored values no longer find their entry.
  this->defaultGlyphTypeComboBox->addItems(QStringList() << "Vertex2D"
                                                         << "Dash2D"
                                                         << "Cross2D"
                                                         << "ThickCross2D"
                                                         << "Triangle2D"
                                                         << "Square2D"
                                                         << "Circle2D"
                                                         << "Diamond2D"
                                                         << "Arrow2D"
                                                         << "ThickArrow2D"
                                                         << "HookedArrow2D"
                                                         << "StarBurst2D"
                                                         << "Sphere3D");
  form->addRow(glyphLabel, this->defaultGlyphTypeComboBox);

  const ctkColorPickerButton::ColorDialogOptions dialogOptions(
    ctkColorPickerButton::DontUseNativeDialog | ctkColorPickerButton::UseCTKColorDialog);
  this->defaultSelectedColorPickerButton = this->addColorPicker(form, "defaultSelectedColorLabel",
    qTarnelMarkupsSettingsPanel::tr("Default selected color:"), "defaultSelectedColorPickerButton");
  // A starting colour only: setMarkupsLogic() replaces it when the logic has a default display
  // node.
  this->defaultSelectedColorPickerButton->setColor(QColor(68, 172, 100));
  this->defaultSelectedColorPickerButton->setDialogOptions(dialogOptions);
  this->defaultUnselectedColorPickerButton = this->addColorPicker(form, "defaultUnselectedColorLabel",
    qTarnelMarkupsSettingsPanel::tr("Default unselected color:"), "defaultUnselectedColorPickerButton");
  this->defaultUnselectedColorPickerButton->setColor(QColor(188, 65, 28));
  this->defaultUnselectedColorPickerButton->setDialogOptions(dialogOptions);
  this->defaultActiveColorPickerButton = this->addColorPicker(form, "defaultActiveColorLabel",
    qTarnelMarkupsSettingsPanel::tr("Default active color:"), "defaultActiveColorPickerButton");

  // The last two arguments are the upper limit and the starting value: both scales run up to 20,
  // while opacity is a fraction and stops at 1.
  this->defaultGlyphScaleSliderWidget = this->addSlider(form, "defaultGlyphScaleLabel",
    qTarnelMarkupsSettingsPanel::tr("Default glyph scale:"), "defaultGlyphScaleSliderWidget", 20.0, 5.0);
  this->defaultGlyphScaleSliderWidget->setToolTip(qTarnelMarkupsSettingsPanel::tr("Default glyph scale"));
  this->defaultTextScaleSliderWidget = this->addSlider(form, "defaultTextScaleLabel",
    qTarnelMarkupsSettingsPanel::tr("Default text scale:"), "defaultTextScaleSliderWidget", 20.0, 4.5);
  this->defaultTextScaleSliderWidget->setToolTip(qTarnelMarkupsSettingsPanel::tr("Default text scale"));
  this->defaultOpacitySliderWidget = this->addSlider(form, "defaultOpacityLabel",
    qTarnelMarkupsSettingsPanel::tr("Default opacity:"), "defaultOpacitySliderWidget", 1.0, 1.0);
  // Entries count from 0, so 12 is the thirteenth and last, "Sphere3D". Inserting or reordering
  // entries above means changing this number too.
  this->defaultGlyphTypeComboBox->setCurrentIndex(12);

  // Edits in the controls reach the settings (through the change signals
  // the settings panel listens to) and the logic's defaults.
  QObject::connect(this->defaultGlyphTypeComboBox, SIGNAL(currentIndexChanged(int)), q,
    SLOT(onDefaultGlyphTypeChanged(int)));
  QObject::connect(this->defaultSelectedColorPickerButton, SIGNAL(colorChanged(QColor)), q,
    SLOT(onDefaultSelectedColorChanged(QColor)));
  QObject::connect(this->defaultUnselectedColorPickerButton, SIGNAL(colorChanged(QColor)), q,
    SLOT(onDefaultUnselectedColorChanged(QColor)));
  QObject::connect(this->defaultActiveColorPickerButton, SIGNAL(colorChanged(QColor)), q,
    SLOT(onDefaultActiveColorChanged(QColor)));
  QObject::connect(this->defaultGlyphScaleSliderWidget, SIGNAL(valueChanged(double)), q,
    SLOT(onDefaultGlyphScaleChanged(double)));
  QObject::connect(this->defaultTextScaleSliderWidget, SIGNAL(valueChanged(double)), q,
    SLOT(onDefaultTextScaleChanged(double)));
  QObject::connect(this->defaultOpacitySliderWidget, SIGNAL(valueChanged(double)), q,
    SLOT(onDefaultOpacityChanged(double)));
}

//-----------------------------------------------------------------------------
vtkKSDLMarkupsDisplayNode* qTarnelMarkupsSettingsPanelPrivate::defaultDisplayNode() const
{
  // Asked of the logic on each call rather than cached, so the slots follow a logic that has been
  // replaced. Callers must test the result for null.
  return this->MarkupsLogic ? this->MarkupsLogic->GetDefaultMarkupsDisplayNode() : nullptr;
}

//-----------------------------------------------------------------------------
qTarnelMarkupsSettingsPanel::qTarnelMarkupsSettingsPanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelMarkupsSettingsPanelPrivate(*this))
{
  Q_D(qTarnelMarkupsSettingsPanel);
  // Runs once d_ptr is set and the base class is complete, both of which the widgets and
  // connections rely on.
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelMarkupsSettingsPanel::~qTarnelMarkupsSettingsPanel() = default;

//-----------------------------------------------------------------------------
void qTarnelMarkupsSettingsPanel::setMarkupsLogic(vtkTarnelMarkupsLogic* logic)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  // Stored before the setters below are called: they trigger the slots, which look the display
  // node up through this member.
  d->MarkupsLogic = logic;
  // The page starts from the logic's defaults: a key not stored yet is
  // written with them, not with the form's own values.
  if (vtkKSDLMarkupsDisplayNode* display = d->defaultDisplayNode())
  {
    // Display node colours are three components from 0 to 1, as fromRgbF() expects: (0.4, 1.0,
    // 1.0) becomes red 102, green 255, blue 255.
    auto color = [](const double rgb[3]) { return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]); };
    // Each setter that changes its widget also runs the matching slot, which writes the widget's
    // value back to the same display node. A value equal to the one already shown triggers
    // nothing.
    this->setDefaultGlyphType(QString::fromUtf8(display->GetGlyphTypeAsString()));
    this->setDefaultSelectedColor(color(display->GetSelectedColor()));
    // The display node has no separate "unselected" colour: its plain Color plays that part, here
    // and in onDefaultUnselectedColorChanged().
    this->setDefaultUnselectedColor(color(display->GetColor()));
    this->setDefaultActiveColor(color(display->GetActiveColor()));
    this->setDefaultGlyphScale(display->GetGlyphScale());
    this->setDefaultTextScale(display->GetTextScale());
    this->setDefaultOpacity(display->GetOpacity());
  }
  // For a key that is already stored, the flow is reversed: the stored value goes through the
  // property's setter into the widget, and from there through the slot to the display node. The
  // keys persist between sessions, so renaming one abandons what users saved under it. Property
  // names and signals are given as text and must match the Q_PROPERTY declarations.
  this->registerProperty("Markups/GlyphType", this, "defaultGlyphType", SIGNAL(defaultGlyphTypeChanged(QString)));
  this->registerProperty("Markups/SelectedColor", this, "defaultSelectedColor",
    SIGNAL(defaultSelectedColorChanged(QColor)));
  this->registerProperty("Markups/UnselectedColor", this, "defaultUnselectedColor",
    SIGNAL(defaultUnselectedColorChanged(QColor)));
  this->registerProperty("Markups/ActiveColor", this, "defaultActiveColor", SIGNAL(defaultActiveColorChanged(QColor)));
  this->registerProperty("Markups/GlyphScale", this, "defaultGlyphScale", SIGNAL(defaultGlyphScaleChanged(double)));
  this->registerProperty("Markups/TextScale", this, "defaultTextScale", SIGNAL(defaultTextScaleChanged(double)));
  this->registerProperty("Markups/Opacity", this, "defaultOpacity", SIGNAL(defaultOpacityChanged(double)));
}

//-----------------------------------------------------------------------------
vtkTarnelMarkupsLogic* qTarnelMarkupsSettingsPanel::markupsLogic() const
{
  Q_D(const qTarnelMarkupsSettingsPanel);
  // The caller gets a plain pointer and no reference of its own; null before a logic is set.
  return d->MarkupsLogic;
}

//-----------------------------------------------------------------------------
QString qTarnelMarkupsSettingsPanel::defaultGlyphType() const
{
  Q_D(const qTarnelMarkupsSettingsPanel);
  // An index of -1 means no entry is selected.
  return d->defaultGlyphTypeComboBox->currentIndex() >= 0 ? d->defaultGlyphTypeComboBox->currentText() : QString();
}

QColor qTarnelMarkupsSettingsPanel::defaultUnselectedColor() const
{
  Q_D(const qTarnelMarkupsSettingsPanel);
  return d->defaultUnselectedColorPickerButton->color();
}

QColor qTarnelMarkupsSettingsPanel::defaultSelectedColor() const
{
  Q_D(const qTarnelMarkupsSettingsPanel);
  return d->defaultSelectedColorPickerButton->color();
}

QColor qTarnelMarkupsSettingsPanel::defaultActiveColor() const
{
  Q_D(const qTarnelMarkupsSettingsPanel);
  return d->defaultActiveColorPickerButton->color();
}

double qTarnelMarkupsSettingsPanel::defaultGlyphScale() const
{
  Q_D(const qTarnelMarkupsSettingsPanel);
  return d->defaultGlyphScaleSliderWidget->value();
}

double qTarnelMarkupsSettingsPanel::defaultTextScale() const
{
  Q_D(const qTarnelMarkupsSettingsPanel);
  return d->defaultTextScaleSliderWidget->value();
}

double qTarnelMarkupsSettingsPanel::defaultOpacity() const
{
  Q_D(const qTarnelMarkupsSettingsPanel);
  return d->defaultOpacitySliderWidget->value();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsSettingsPanel::setDefaultGlyphType(const QString& type)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  // The match is case sensitive: "Sphere3D" gives 12, while "sphere3d" gives -1 and the selection
  // stays as it was.
  const int index = d->defaultGlyphTypeComboBox->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0)
  {
    d->defaultGlyphTypeComboBox->setCurrentIndex(index);
  }
}

void qTarnelMarkupsSettingsPanel::setDefaultUnselectedColor(const QColor& color)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  // No signal is emitted here. If the colour differs, the button's colorChanged runs the slot,
  // which informs the display node and the listeners; setting the same colour again ends here,
  // which keeps settings and property from calling each other in a loop.
  d->defaultUnselectedColorPickerButton->setColor(color);
}

void qTarnelMarkupsSettingsPanel::setDefaultSelectedColor(const QColor& color)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  d->defaultSelectedColorPickerButton->setColor(color);
}

void qTarnelMarkupsSettingsPanel::setDefaultActiveColor(const QColor& color)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  d->defaultActiveColorPickerButton->setColor(color);
}

void qTarnelMarkupsSettingsPanel::setDefaultGlyphScale(double scale)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  // The slider holds the value within its range, so 25 ends up as 20, and that is what the getter,
  // the display node and the settings then see.
  d->defaultGlyphScaleSliderWidget->setValue(scale);
}

void qTarnelMarkupsSettingsPanel::setDefaultTextScale(double scale)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  d->defaultTextScaleSliderWidget->setValue(scale);
}

void qTarnelMarkupsSettingsPanel::setDefaultOpacity(double scale)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  // For example, moving from 1.0 to 0.5 makes the slider emit valueChanged,
  // onDefaultOpacityChanged() sets 0.5 on the display node, and defaultOpacityChanged(0.5) lets
  // the panel update "Markups/Opacity".
  d->defaultOpacitySliderWidget->setValue(scale);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsSettingsPanel::onDefaultGlyphTypeChanged(int)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  // The index argument is ignored in favour of the getter, so the display node and the signal both
  // carry the text that the property reports.
  const QString type = this->defaultGlyphType();
  if (vtkKSDLMarkupsDisplayNode* display = d->defaultDisplayNode())
  {
    const int glyph = vtkKSDLMarkupsDisplayNode::GetGlyphTypeFromString(type.toUtf8().constData());
    // Other results leave the display node's glyph unchanged; the signal below is emitted either
    // way.
    if (glyph > 0)
    {
      display->SetGlyphType(glyph);
    }
  }
  // Emitted after the display node is updated, so a listener already finds the new default there.
  // The other slots keep the same order.
  emit this->defaultGlyphTypeChanged(type);
}

void qTarnelMarkupsSettingsPanel::onDefaultSelectedColorChanged(const QColor&)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  const QColor color = this->defaultSelectedColor();
  if (vtkKSDLMarkupsDisplayNode* display = d->defaultDisplayNode())
  {
    // Components go back from 0-255 to fractions: the starting colour (68, 172, 100) is about
    // (0.267, 0.675, 0.392). Alpha is not passed on.
    display->SetSelectedColor(color.redF(), color.greenF(), color.blueF());
  }
  emit this->defaultSelectedColorChanged(color);
}

void qTarnelMarkupsSettingsPanel::onDefaultUnselectedColorChanged(const QColor&)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  const QColor color = this->defaultUnselectedColor();
  if (vtkKSDLMarkupsDisplayNode* display = d->defaultDisplayNode())
  {
    // Plain Color is the unselected colour, the counterpart of the read in setMarkupsLogic().
    display->SetColor(color.redF(), color.greenF(), color.blueF());
  }
  emit this->defaultUnselectedColorChanged(color);
}

void qTarnelMarkupsSettingsPanel::onDefaultActiveColorChanged(const QColor&)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  const QColor color = this->defaultActiveColor();
  if (vtkKSDLMarkupsDisplayNode* display = d->defaultDisplayNode())
  {
    display->SetActiveColor(color.redF(), color.greenF(), color.blueF());
  }
  emit this->defaultActiveColorChanged(color);
}

void qTarnelMarkupsSettingsPanel::onDefaultGlyphScaleChanged(double)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  if (vtkKSDLMarkupsDisplayNode* display = d->defaultDisplayNode())
  {
    // Read back from the slider rather than taken from the argument, so node, signal and property
    // agree.
    display->SetGlyphScale(this->defaultGlyphScale());
  }
  emit this->defaultGlyphScaleChanged(this->defaultGlyphScale());
}

void qTarnelMarkupsSettingsPanel::onDefaultTextScaleChanged(double)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  if (vtkKSDLMarkupsDisplayNode* display = d->defaultDisplayNode())
  {
    display->SetTextScale(this->defaultTextScale());
  }
  emit this->defaultTextScaleChanged(this->defaultTextScale());
}

void qTarnelMarkupsSettingsPanel::onDefaultOpacityChanged(double)
{
  Q_D(qTarnelMarkupsSettingsPanel);
  if (vtkKSDLMarkupsDisplayNode* display = d->defaultDisplayNode())
  {
    display->SetOpacity(this->defaultOpacity());
  }
  // Emitted even without a display node, so an edit can still reach the settings.
  emit this->defaultOpacityChanged(this->defaultOpacity());
}
