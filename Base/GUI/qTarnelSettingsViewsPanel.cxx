/*
 * Fills the combo boxes of a generated form, ties the form's controls to settings keys, and passes
 * the chosen multisampling level on to the render views. Seven text settings run through
 * properties of the panel itself: a combo box reports a new text, the panel relays it as its own
 * signal, and the settings base class reads the property in response; a stored value travels the
 * other way, through the setter. The remaining controls are registered directly, with their own
 * property and signal. Entries are added before registration, because a stored text can only be
 * selected once its entry exists.
 */
#include "qTarnelSettingsViewsPanel.h"
#include "ui_qTarnelSettingsViewsPanel.h"

#include <ctkVTKAbstractView.h>

namespace
{
/// Selects the entry showing exactly \a text, or the first entry.
void selectText(QComboBox* comboBox, const QString& text)
{
  // findText() gives -1 for a text that no entry shows, and that becomes index 0. With the six
  // multisampling entries added in init(), "4x" selects index 3, while "4X" or "32x" ends on
  // "Off".
  const int index = comboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  comboBox->setCurrentIndex(index >= 0 ? index : 0);
}
} // namespace

// Inherits the generated form class, so the controls are plain members of this object and the
// panel reaches them through its d pointer.
class qTarnelSettingsViewsPanelPrivate : public Ui_qTarnelSettingsViewsPanel
{
  Q_DECLARE_PUBLIC(qTarnelSettingsViewsPanel);

protected:
  qTarnelSettingsViewsPanel* const q_ptr;

public:
  explicit qTarnelSettingsViewsPanelPrivate(qTarnelSettingsViewsPanel& object)
    : q_ptr(&object)
  {
  }
  // Must run after the panel's d_ptr is set: registering a property can call the panel's getters
  // and setters, and these find the controls through d_ptr. The constructor of this class is too
  // early for that.
  void init();
};

void qTarnelSettingsViewsPanelPrivate::init()
{
  Q_Q(qTarnelSettingsViewsPanel);
  typedef qTarnelSettingsViewsPanel Panel;

  // 1.
  this->setupUi(q);
  // The number beside each label is what onMSAAChanged() hands to the views: picking "8x" passes 8
  // and picking "Auto" passes -1.
  this->MSAAComboBox->addItem("Off", 0);
  this->MSAAComboBox->addItem("Auto", -1);
  this->MSAAComboBox->addItem("2x", 2);
  this->MSAAComboBox->addItem("4x", 4);
  this->MSAAComboBox->addItem("8x", 8);
  this->MSAAComboBox->addItem("16x", 16);
  // Nothing is connected yet, so this initial choice is not passed on to the views.
  selectText(this->MSAAComboBox, "Off");

  // 2. Connected before registering: a stored level acts at start-up.
  QObject::connect(this->MSAAComboBox, SIGNAL(currentTextChanged(QString)), q, SLOT(onMSAAChanged(QString)));
  // Qt calls directly connected slots in the order of connection, so the views have the new level
  // before the settings hear of the change.
  QObject::connect(this->MSAAComboBox, SIGNAL(currentTextChanged(QString)), q, SIGNAL(currentMSAAChanged(QString)));
  // The property belongs to the panel and not to the combo box, so a stored text comes in through
  // setCurrentMSAA() and an unknown one falls back to the first entry.
  q->registerProperty("Views/MSAA", q, "currentMSAA", SIGNAL(currentMSAAChanged(QString)),
    Panel::tr("Multisampling (MSAA)"), ctkSettingsPanel::OptionRequireRestart);

  // 3.
  this->SliceOrientationMarkerTypeComboBox->clear();
  // The label is translated, while the item data keeps a fixed name.
  // sliceViewOrientationChangedByUser() compares and searches the data, so it works in any
  // interface language.
  this->SliceOrientationMarkerTypeComboBox->addItem(Panel::tr("none"), QString("none"));
  this->SliceOrientationMarkerTypeComboBox->addItem(Panel::tr("cube"), QString("cube"));
  this->SliceOrientationMarkerTypeComboBox->addItem(Panel::tr("human"), QString("human"));
  this->SliceOrientationMarkerTypeComboBox->addItem(Panel::tr("axes"), QString("axes"));
  this->SliceOrientationMarkerTypeComboBox->setCurrentIndex(0);
  QObject::connect(this->SliceOrientationMarkerTypeComboBox, SIGNAL(currentTextChanged(QString)), q,
    SIGNAL(currentSliceOrientationMarkerTypeChanged(QString)));
  q->registerProperty("DefaultSliceView/OrientationMarkerType", q, "sliceOrientationMarkerType",
    SIGNAL(currentSliceOrientationMarkerTypeChanged(QString)), Panel::tr("Slice view orientation marker type"),
    ctkSettingsPanel::OptionRequireRestart);
  // No entries are added here for the size and ruler boxes; they keep those of the form.
  QObject::connect(this->SliceOrientationMarkerSizeComboBox, SIGNAL(currentTextChanged(QString)), q,
    SIGNAL(currentSliceOrientationMarkerSizeChanged(QString)));
  q->registerProperty("DefaultSliceView/OrientationMarkerSize", q, "sliceOrientationMarkerSize",
    SIGNAL(currentSliceOrientationMarkerSizeChanged(QString)), Panel::tr("Slice view orientation marker size"),
    ctkSettingsPanel::OptionRequireRestart);
  QObject::connect(this->SliceRulerTypeComboBox, SIGNAL(currentTextChanged(QString)), q,
    SIGNAL(currentSliceRulerTypeChanged(QString)));
  q->registerProperty("DefaultSliceView/RulerType", q, "sliceRulerType", SIGNAL(currentSliceRulerTypeChanged(QString)),
    Panel::tr("Slice view ruler type"), ctkSettingsPanel::OptionRequireRestart);

  // 4.
  this->SliceViewOrientationComboBox->clear();
  this->SliceViewOrientationComboBox->addItem(Panel::tr("patient right is screen left (default)"),
    QString("PatientRightIsScreenLeft"));
  this->SliceViewOrientationComboBox->addItem(Panel::tr("patient right is screen right"),
    QString("PatientRightIsScreenRight"));
  this->SliceViewOrientationComboBox->setCurrentIndex(0);
  // Registers the item data instead of the label, so the stored value stays the same when the
  // interface language changes. The combo box offers this property itself, and no getter or setter
  // of the panel is involved.
  q->registerProperty("DefaultSliceView/Orientation", this->SliceViewOrientationComboBox, "currentUserDataAsString",
    SIGNAL(currentIndexChanged(int)), Panel::tr("Default slice view orientation"),
    ctkSettingsPanel::OptionRequireRestart);
  // activated() is sent only when the user picks an entry, not when the index is set from code.
  // Restoring a stored orientation therefore leaves the marker type alone; currentIndexChanged()
  // would fire in both cases.
  QObject::connect(this->SliceViewOrientationComboBox, SIGNAL(activated(int)), q,
    SLOT(sliceViewOrientationChangedByUser()));

  // 5.
  q->registerProperty("DefaultSliceView/SliceEdgeVisibility3D", this->SliceEdgeVisibility3DCheckBox, "checked",
    SIGNAL(toggled(bool)), Panel::tr("Slice edge visibility in 3D views"), ctkSettingsPanel::OptionRequireRestart);
  // Registered without OptionRequireRestart, unlike the slice edge setting above, so a change here
  // does not count as one that needs a restart.
  q->registerProperty("Default3DView/BoxVisibility", this->ThreeDBoxVisibilityCheckBox, "checked",
    SIGNAL(toggled(bool)), Panel::tr("3D view cube visibility"));
  q->registerProperty("Default3DView/AxisLabelsVisibility", this->ThreeDAxisLabelsVisibilityCheckBox, "checked",
    SIGNAL(toggled(bool)), Panel::tr("3D view axis label visibility"));

  // 6.
  QObject::connect(this->ThreeDOrientationMarkerTypeComboBox, SIGNAL(currentTextChanged(QString)), q,
    SIGNAL(currentThreeDOrientationMarkerTypeChanged(QString)));
  q->registerProperty("Default3DView/OrientationMarkerType", q, "threeDOrientationMarkerType",
    SIGNAL(currentThreeDOrientationMarkerTypeChanged(QString)), Panel::tr("3D view orientation marker type"),
    ctkSettingsPanel::OptionRequireRestart);
  QObject::connect(this->ThreeDOrientationMarkerSizeComboBox, SIGNAL(currentTextChanged(QString)), q,
    SIGNAL(currentThreeDOrientationMarkerSizeChanged(QString)));
  q->registerProperty("Default3DView/OrientationMarkerSize", q, "threeDOrientationMarkerSize",
    SIGNAL(currentThreeDOrientationMarkerSizeChanged(QString)), Panel::tr("3D view orientation marker size"),
    ctkSettingsPanel::OptionRequireRestart);
  QObject::connect(this->ThreeDRulerTypeComboBox, SIGNAL(currentTextChanged(QString)), q,
    SIGNAL(currentThreeDRulerTypeChanged(QString)));
  q->registerProperty("Default3DView/RulerType", q, "threeDRulerType", SIGNAL(currentThreeDRulerTypeChanged(QString)),
    Panel::tr("3D view ruler type"), ctkSettingsPanel::OptionRequireRestart);

  // 7.
  q->registerProperty("Default3DView/UseDepthPeeling", this->ThreeDUseDepthPeelingCheckBox, "checked",
    SIGNAL(toggled(bool)), Panel::tr("3D depth peeling"));
  q->registerProperty("Default3DView/UseOrthographicProjection", this->ThreeDUseOrthographicProjectionCheckBox,
    "checked", SIGNAL(toggled(bool)), Panel::tr("Orthographic projection"));
  q->registerProperty("Default3DView/ShadowsVisibility", this->ThreeDShadowsVisibilityCheckBox, "checked",
    SIGNAL(toggled(bool)), Panel::tr("Shadows visibility"));
  // The sliders report a double, and the signal signature has to say so: the string-based lookup
  // would not find valueChanged(int) in its place.
  q->registerProperty("Default3DView/AmbientShadowsSizeScale", this->ThreeDAmbientShadowsSizeScaleSlider, "value",
    SIGNAL(valueChanged(double)), Panel::tr("Ambient shadows size scale"));
  q->registerProperty("Default3DView/AmbientShadowsVolumeOpacityThreshold",
    this->ThreeDAmbientShadowsVolumeOpacityThresholdSlider, "value", SIGNAL(valueChanged(double)),
    Panel::tr("Ambient shadows volume opacity threshold"));
  q->registerProperty("Default3DView/AmbientShadowsIntensityScale", this->ThreeDAmbientShadowsIntensityScaleSlider,
    "value", SIGNAL(valueChanged(double)), Panel::tr("Ambient shadows intensity scale"));
  q->registerProperty("Default3DView/AmbientShadowsIntensityShift", this->ThreeDAmbientShadowsIntensityShiftSlider,
    "value", SIGNAL(valueChanged(double)), Panel::tr("Ambient shadows intensity shift"));
}

//-----------------------------------------------------------------------------
qTarnelSettingsViewsPanel::qTarnelSettingsViewsPanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSettingsViewsPanelPrivate(*this))
{
  Q_D(qTarnelSettingsViewsPanel);
  d->init();
}

// Defined here, where the private class is complete, because the scoped pointer needs the full
// type to delete it.
qTarnelSettingsViewsPanel::~qTarnelSettingsViewsPanel() = default;

// Writes the getter and setter of one text property. The setter only moves the combo box; if the
// shown text changes, currentTextChanged() then drives the panel's signal and the settings, so the
// setter need not emit anything.
#define qTarnelSettingsViewsPanel_text(getter, setter, comboBox) \
  QString qTarnelSettingsViewsPanel::getter() const              \
  {                                                              \
    Q_D(const qTarnelSettingsViewsPanel);                        \
    return d->comboBox->currentText();                           \
  }                                                              \
  void qTarnelSettingsViewsPanel::setter(const QString& text)    \
  {                                                              \
    Q_D(qTarnelSettingsViewsPanel);                              \
    selectText(d->comboBox, text);                               \
  }

qTarnelSettingsViewsPanel_text(currentMSAA, setCurrentMSAA, MSAAComboBox)
  qTarnelSettingsViewsPanel_text(sliceOrientationMarkerType, setSliceOrientationMarkerType,
    SliceOrientationMarkerTypeComboBox) qTarnelSettingsViewsPanel_text(sliceOrientationMarkerSize,
    setSliceOrientationMarkerSize, SliceOrientationMarkerSizeComboBox)
    qTarnelSettingsViewsPanel_text(sliceRulerType, setSliceRulerType, SliceRulerTypeComboBox)
      qTarnelSettingsViewsPanel_text(threeDOrientationMarkerType, setThreeDOrientationMarkerType,
        ThreeDOrientationMarkerTypeComboBox) qTarnelSettingsViewsPanel_text(threeDOrientationMarkerSize,
        setThreeDOrientationMarkerSize, ThreeDOrientationMarkerSizeComboBox)
        qTarnelSettingsViewsPanel_text(threeDRulerType, setThreeDRulerType, ThreeDRulerTypeComboBox)

          void qTarnelSettingsViewsPanel::onMSAAChanged(const QString& text)
{
  Q_D(qTarnelSettingsViewsPanel);
  // Goes from the text back to its number, for example from "16x" to 16. A text without an entry
  // leaves the current level untouched, where itemData(-1) would have turned into 0.
  const int index = d->MSAAComboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0)
  {
    return;
  }
  ctkVTKAbstractView::setMultiSamples(d->MSAAComboBox->itemData(index).toInt());
}

void qTarnelSettingsViewsPanel::sliceViewOrientationChangedByUser()
{
  Q_D(qTarnelSettingsViewsPanel);
  // Both conditions must hold: the user chose the screen-right orientation and the marker is still
  // "none". A marker already chosen, such as "cube", is kept.
  if (d->SliceViewOrientationComboBox->currentUserDataAsString() != "PatientRightIsScreenRight" ||
      d->SliceOrientationMarkerTypeComboBox->currentUserDataAsString() != "none")
  {
    return;
  }
  const int axes = d->SliceOrientationMarkerTypeComboBox->findData(QString("axes"));
  if (axes >= 0)
  {
    // Moving the index also sends currentTextChanged(), so the new marker type reaches the
    // settings as if the user had picked it.
    d->SliceOrientationMarkerTypeComboBox->setCurrentIndex(axes);
  }
}
