/*
 * Builds a grid of check boxes and a size slider that edit the interaction handle settings of one
 * display node. A click or a slider move runs updateKSDLFromWidget, which writes the state of the
 * whole panel to the node, not just the control that changed. In the other direction the node's
 * modified event runs updateWidgetFromKSDL, which shows the node's values with signals blocked.
 * Because an edit writes everything, the controls must already match the node when the user
 * touches one, so setting a node refreshes them at once. Both directions share the same indexing:
 * kind 0 to 2, then component 0 to 3.
 */
#include "qKSDLMarkupsInteractionHandleWidget.h"

#include <ctkSliderWidget.h>

#include <vtkKSDLMarkupsDisplayNode.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

//-----------------------------------------------------------------------------
class qKSDLMarkupsInteractionHandleWidgetPrivate
{
public:
  // Fills in the pointers below; checkBoxes() returns null entries if it is called earlier.
  void setupUi(QWidget* widget);
  /// The sixteen handle check boxes: overall, the three kinds, then per kind X, Y, Z, view plane.
  QList<QCheckBox*> checkBoxes() const
  {
    // The list is built anew on each call. After these four, component c of a kind sits at index 4
    // + 4 * kind + c, so the rotation Z box (kind 1, c 2) is at 10.
    QList<QCheckBox*> boxes = { this->overallVisibilityCheckBox, this->translateVisibilityCheckBox,
      this->rotateVisibilityCheckBox, this->scaleVisibilityCheckBox };
    for (int kind = 0; kind < 3; ++kind)
    {
      for (int c = 0; c < 4; ++c)
      {
        boxes << this->Components[kind][c];
      }
    }
    return boxes;
  }

  // A weak pointer: it does not keep the node alive and becomes null when the node is deleted, so
  // both update methods check it first.
  vtkWeakPointer<vtkKSDLMarkupsDisplayNode> DisplayNode;
  QCheckBox* overallVisibilityCheckBox = nullptr;
  QCheckBox* translateVisibilityCheckBox = nullptr;
  QCheckBox* rotateVisibilityCheckBox = nullptr;
  QCheckBox* scaleVisibilityCheckBox = nullptr;
  // Held so that it can be greyed out along with the scale boxes when the node does not support
  // scale handles.
  QLabel* scaleEnableLabel = nullptr;
  /// Translation, rotation, scale; X, Y, Z, view plane.
  QCheckBox* Components[3][4] = {};
  // What "More options..." shows and hides: the four column labels and the twelve component boxes.
  QList<QWidget*> ComponentWidgets;
  // A checkable push button, despite its name; its toggled signal drives the visibility of
  // ComponentWidgets.
  QPushButton* moreOptionsCheckBox = nullptr;
  ctkSliderWidget* interactionHandleScaleSlider = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLMarkupsInteractionHandleWidgetPrivate::setupUi(QWidget* widget)
{
  typedef qKSDLMarkupsInteractionHandleWidget W;
  widget->setWindowTitle(W::tr("Interaction Handles"));
  QGridLayout* grid = new QGridLayout(widget);
  grid->setContentsMargins(0, 0, 0, 0);
  auto label = [](const char* name, const QString& text) {
    QLabel* l = new QLabel(text);
    l->setObjectName(name);
    return l;
  };
  auto box = [](const QString& name) {
    QCheckBox* b = new QCheckBox;
    b->setObjectName(name);
    return b;
  };
  grid->addWidget(label("label", W::tr("Visibility:")), 0, 0);
  this->overallVisibilityCheckBox = box("overallVisibilityCheckBox");
  grid->addWidget(this->overallVisibilityCheckBox, 0, 2);
  // Pairs of object name and visible text, in the component order used by Components.
  const char* columnNames[4][2] = { { "xLabel", "X" }, { "yLabel", "Y" }, { "zLabel", "Z" },
    { "viewPlaneLabel", "View plane" } };
  for (int c = 0; c < 4; ++c)
  {
    QLabel* l = label(columnNames[c][0], W::tr(columnNames[c][1]));
    l->setAlignment(Qt::AlignCenter);
    // X, Y, Z and view plane take columns 5 to 8, the same columns as the component boxes in the
    // rows below, so each label stands over its boxes.
    grid->addWidget(l, 0, 5 + c);
    this->ComponentWidgets << l;
  }
  this->moreOptionsCheckBox = new QPushButton(W::tr("More options..."));
  this->moreOptionsCheckBox->setObjectName("moreOptionsCheckBox");
  this->moreOptionsCheckBox->setCheckable(true);
  grid->addWidget(this->moreOptionsCheckBox, 0, 10);

  // The object names and label text of one grid row, so that one loop can build the three similar
  // rows.
  struct KindRow
  {
    const char* LabelName;
    const char* LabelText;
    const char* VisibilityName;
    const char* ComponentNames[4];
  };
  // The order must stay translation, rotation, scale, because the position becomes the first index
  // of Components. QT_TRANSLATE_NOOP only marks the texts for translation under the widget's class
  // name; W::tr looks them up in the loop.
  const KindRow kinds[3] = {
    { "translationEnableLabel", QT_TRANSLATE_NOOP("qKSDLMarkupsInteractionHandleWidget", "Enable translation:"),
      "translateVisibilityCheckBox",
      { "translateXCheckBox", "translateYCheckBox", "translateZCheckBox", "translateViewPlaneCheckBox" } },
    { "rotateEnableLabel", QT_TRANSLATE_NOOP("qKSDLMarkupsInteractionHandleWidget", "Enable rotation:"),
      "rotateVisibilityCheckBox",
      { "rotateXCheckBox", "rotateYCheckBox", "rotateZCheckBox", "rotateViewPlaneCheckBox" } },
    { "scaleEnableLabel", QT_TRANSLATE_NOOP("qKSDLMarkupsInteractionHandleWidget", "Enable scaling:"),
      "scaleVisibilityCheckBox", { "scaleXCheckBox", "scaleYCheckBox", "scaleZCheckBox", "scaleViewPlaneCheckBox" } }
  };
  // Addresses of the member pointers, so the loop can store each new box in its own member. The
  // order has to match the kinds table.
  QCheckBox** visibility[3] = { &this->translateVisibilityCheckBox, &this->rotateVisibilityCheckBox,
    &this->scaleVisibilityCheckBox };
  for (int kind = 0; kind < 3; ++kind)
  {
    // Kinds 0, 1 and 2 land in rows 1, 3 and 5.
    const int row = 1 + 2 * kind;
    QLabel* kindLabel = label(kinds[kind].LabelName, W::tr(kinds[kind].LabelText));
    grid->addWidget(kindLabel, row, 2);
    if (kind == 2)
    {
      this->scaleEnableLabel = kindLabel;
    }
    *visibility[kind] = box(kinds[kind].VisibilityName);
    grid->addWidget(*visibility[kind], row, 3);
    for (int c = 0; c < 4; ++c)
    {
      QCheckBox* component = box(kinds[kind].ComponentNames[c]);
      grid->addWidget(component, row, 5 + c, Qt::AlignCenter);
      this->Components[kind][c] = component;
      this->ComponentWidgets << component;
    }
  }
  // Expanding spacers in columns 4 and 9, on both sides of the component columns, take up the
  // spare width.
  grid->addItem(new QSpacerItem(10, 0, QSizePolicy::Expanding), 3, 4);
  grid->addItem(new QSpacerItem(10, 0, QSizePolicy::Expanding), 3, 9);
  grid->addWidget(label("label_2", W::tr("Size:")), 13, 0);
  this->interactionHandleScaleSlider = new ctkSliderWidget;
  this->interactionHandleScaleSlider->setObjectName("interactionHandleScaleSlider");
  this->interactionHandleScaleSlider->setSingleStep(0.1);
  // A starting limit, not a fixed one: updateWidgetFromKSDL raises it when a node holds a larger
  // scale.
  this->interactionHandleScaleSlider->setMaximum(20.0);
  this->interactionHandleScaleSlider->setSuffix(" %");
  // Spans nine columns from column 2, so it ends in column 10 under the options button.
  grid->addWidget(this->interactionHandleScaleSlider, 13, 2, 1, 9);
}

//-----------------------------------------------------------------------------
qKSDLMarkupsInteractionHandleWidget::qKSDLMarkupsInteractionHandleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLMarkupsInteractionHandleWidgetPrivate)
{
  Q_D(qKSDLMarkupsInteractionHandleWidget);
  d->setupUi(this);
  this->setEnabled(d->DisplayNode != nullptr);
  for (QCheckBox* box : d->checkBoxes())
  {
    // clicked() is sent when the user activates a box but not by setChecked, so a refresh of the
    // boxes does not come back as an edit.
    QObject::connect(box, SIGNAL(clicked()), this, SLOT(updateKSDLFromWidget()));
  }
  // Unlike clicked(), valueChanged is also sent when code sets the value, so the refresh has to
  // block the slider's signals.
  QObject::connect(d->interactionHandleScaleSlider, SIGNAL(valueChanged(double)), this, SLOT(updateKSDLFromWidget()));
  for (QWidget* widget : d->ComponentWidgets)
  {
    // Hidden at the start to match the unchecked button; the button's toggled state is then passed
    // straight to setVisible. Hidden boxes still count, since updateKSDLFromWidget reads them as
    // well.
    widget->setVisible(false);
    QObject::connect(d->moreOptionsCheckBox, SIGNAL(toggled(bool)), widget, SLOT(setVisible(bool)));
  }
}

//-----------------------------------------------------------------------------
qKSDLMarkupsInteractionHandleWidget::~qKSDLMarkupsInteractionHandleWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLMarkupsDisplayNode* qKSDLMarkupsInteractionHandleWidget::ksdlDisplayNode()
{
  Q_D(qKSDLMarkupsInteractionHandleWidget);
  return d->DisplayNode;
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsInteractionHandleWidget::setKSDLDisplayNode(vtkKSDLMarkupsDisplayNode* node)
{
  Q_D(qKSDLMarkupsInteractionHandleWidget);
  // Needs the old pointer to disconnect from, so it runs before the member is replaced. There is
  // no early return for an unchanged node, so setting the same one again still refreshes the
  // controls.
  this->qvtkReconnect(d->DisplayNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->DisplayNode = node;
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsInteractionHandleWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLMarkupsInteractionHandleWidget);
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  const bool hasNode = display != nullptr;
  this->setEnabled(hasNode);
  for (QCheckBox* box : d->checkBoxes())
  {
    box->setEnabled(hasNode);
  }
  d->interactionHandleScaleSlider->setEnabled(hasNode);
  // With no node the panel is left disabled, its controls still showing the last values.
  if (!display)
  {
    return;
  }
  const bool scaleSupported = display->GetScaleHandlesSupported();
  // Runs after the loop that enabled the boxes, and overrides it for the scale row. The other
  // order would enable these boxes again for a node without scale handles.
  d->scaleVisibilityCheckBox->setEnabled(scaleSupported);
  d->scaleEnableLabel->setEnabled(scaleSupported);
  for (int c = 0; c < 4; ++c)
  {
    d->Components[2][c]->setEnabled(scaleSupported);
  }
  // Puts back the previous blocking state instead of simply unblocking, so a box that was blocked
  // by a caller stays so.
  auto set = [](QCheckBox* box, bool checked) {
    const bool wasBlocked = box->blockSignals(true);
    box->setChecked(checked);
    box->blockSignals(wasBlocked);
  };
  set(d->overallVisibilityCheckBox, display->GetInteractionHandlesVisibility());
  set(d->translateVisibilityCheckBox, display->GetTranslationHandleVisibility());
  set(d->rotateVisibilityCheckBox, display->GetRotationHandleVisibility());
  set(d->scaleVisibilityCheckBox, scaleSupported && display->GetScaleHandleVisibility());
  // Four flags per kind, placed in the grid by index: element 0 goes to the X column and element 3
  // to the view plane column.
  bool translation[4], rotation[4], scale[4];
  display->GetTranslationHandleComponentVisibility(translation);
  display->GetRotationHandleComponentVisibility(rotation);
  display->GetScaleHandleComponentVisibility(scale);
  for (int c = 0; c < 4; ++c)
  {
    set(d->Components[0][c], translation[c]);
    set(d->Components[1][c], rotation[c]);
    set(d->Components[2][c], scaleSupported && scale[c]);
  }
  // An unblocked change here would call updateKSDLFromWidget and write the panel back to the node
  // in the middle of showing it.
  const bool sliderBlocked = d->interactionHandleScaleSlider->blockSignals(true);
  // The limit is raised before the value is set, because the slider cuts values off at its
  // maximum: a scale of 35 against a limit of 20 would show as 20, and the next edit would store
  // that 20. The limit is not lowered again for later nodes.
  if (display->GetInteractionHandleScale() > d->interactionHandleScaleSlider->maximum())
  {
    d->interactionHandleScaleSlider->setMaximum(display->GetInteractionHandleScale());
  }
  d->interactionHandleScaleSlider->setValue(display->GetInteractionHandleScale());
  d->interactionHandleScaleSlider->blockSignals(sliderBlocked);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsInteractionHandleWidget::updateKSDLFromWidget()
{
  Q_D(qKSDLMarkupsInteractionHandleWidget);
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  if (!display)
  {
    return;
  }
  // Groups the setters into one modification, so the node's modified event comes after the last of
  // them. Otherwise an early setter could trigger updateWidgetFromKSDL, which would reset controls
  // not yet read to the node's old values and lose the user's change.
  int wasModifying = display->StartModify();
  display->SetInteractionHandlesVisibility(d->overallVisibilityCheckBox->isChecked());
  // The component setters take a whole row of four flags, so the boxes are first copied into
  // arrays in the same kind and component order.
  bool components[3][4];
  for (int kind = 0; kind < 3; ++kind)
  {
    for (int c = 0; c < 4; ++c)
    {
      components[kind][c] = d->Components[kind][c]->isChecked();
    }
  }
  display->SetTranslationHandleComponentVisibility(components[0]);
  display->SetTranslationHandleVisibility(d->translateVisibilityCheckBox->isChecked());
  display->SetRotationHandleComponentVisibility(components[1]);
  display->SetRotationHandleVisibility(d->rotateVisibilityCheckBox->isChecked());
  display->SetScaleHandleComponentVisibility(components[2]);
  display->SetScaleHandleVisibility(d->scaleVisibilityCheckBox->isChecked());
  // The slider number is stored as shown, without dividing by 100: "5 %" is written as 5.
  display->SetInteractionHandleScale(d->interactionHandleScaleSlider->value());
  // Hands back the state returned by StartModify, so a modification already begun by a caller
  // stays open until that caller ends it.
  display->EndModify(wasModifying);
}
