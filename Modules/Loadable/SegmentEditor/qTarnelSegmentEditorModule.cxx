/*
 * Supplies the module's descriptive texts, its dependency and node types, and the factory methods
 * for its panel and logic. The object keeps no state of its own, so each method builds its answer
 * on the spot, and the editing itself happens behind the widget that createWidgetRepresentation()
 * hands out.
 */
#include "qTarnelSegmentEditorModule.h"

#include "qTarnelSegmentEditorModuleWidget.h"

#include <QIcon>

//-----------------------------------------------------------------------------
qTarnelSegmentEditorModule::qTarnelSegmentEditorModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelSegmentEditorModule::~qTarnelSegmentEditorModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelSegmentEditorModule::title() const
{
  return tr("Segment Editor");
}

//-----------------------------------------------------------------------------
QStringList qTarnelSegmentEditorModule::categories() const
{
  // The list holds one null string and so is not an empty list: code that walks it sees one
  // category, with no name.
  return QStringList() << QString();
}

//-----------------------------------------------------------------------------
QStringList qTarnelSegmentEditorModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
QString qTarnelSegmentEditorModule::helpText() const
{
  // The adjacent literals are joined into one string before tr() sees them, so a change to any
  // piece changes the lookup key of the whole translation. The documentation link is appended
  // outside tr() and is not part of that key.
  return tr("Segment Editor module edits the segments of a segmentation on a source volume: choose or create a "
            "segmentation and its source volume, add a segment, pick an effect (Paint, Erase, Scissors, ...) and "
            "drag in a slice or 3D view. Masking limits where an effect may change voxels and which other "
            "segments it may overwrite. Undo and Redo step through the edits.") +
         this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelSegmentEditorModule::acknowledgementText() const
{
  return tr("The segment editor is part of the segmentation tools of Tarnel.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelSegmentEditorModule::dependencies() const
{
  // The Segmentations module registers the effects, the segmentation
  // displayable managers and the segmentation reader.
  return QStringList() << "Segmentations";
}

//-----------------------------------------------------------------------------
QStringList qTarnelSegmentEditorModule::associatedNodeTypes() const
{
  // These are class names as plain text, which the compiler cannot check against the real classes.
  // They are the same two types that the panel's nodeEditable() scores above zero and its
  // setEditedNode() accepts, so change the three places together.
  return QStringList() << "vtkKSDLSegmentationNode"
                       << "vtkKSDLSegmentEditorNode";
}

//-----------------------------------------------------------------------------
QIcon qTarnelSegmentEditorModule::icon() const
{
  return QIcon(":/Icons/SegmentEditor.png");
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModule::setup()
{
  this->Superclass::setup();
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelSegmentEditorModule::createWidgetRepresentation()
{
  // The panel is created without a parent and still has no editor inside: its constructor makes
  // just the private object, and the editor is built by the panel's own setup().
  return new qTarnelSegmentEditorModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelSegmentEditorModule::createLogic()
{
  return nullptr;
}
