/*
 * Supplies the Erase effect as a thin variant of Paint: the constructor sets flags that the Paint
 * code reads, and the stroke handling itself is inherited. m_AlwaysErase makes paintApply() remove
 * voxels and makes setupOptionsFrame() offer the erase-all box in place of colour smudge.
 */
#include "qTarnelSegmentEditorEraseEffect.h"

#include <QIcon>
#include <QObject>

/// Holds the Erase effect's icon.
class qTarnelSegmentEditorEraseEffectPrivate : public QObject
{
public:
  QIcon EraseIcon{ QIcon(":Icons/Erase.png") };
};

//----------------------------------------------------------------------------
qTarnelSegmentEditorEraseEffect::qTarnelSegmentEditorEraseEffect(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentEditorEraseEffectPrivate)
{
  this->m_Name = QString("Erase");
  this->m_Title = tr("Erase");
  // Has to be set before setupOptionsFrame() runs, because that method picks the check box to
  // place from this flag.
  this->m_AlwaysErase = true;
  this->m_ShowEffectCursorInThreeDView = true;
}

qTarnelSegmentEditorEraseEffect::~qTarnelSegmentEditorEraseEffect() = default;

QIcon qTarnelSegmentEditorEraseEffect::icon()
{
  Q_D(qTarnelSegmentEditorEraseEffect);
  return d->EraseIcon;
}

const QString qTarnelSegmentEditorEraseEffect::helpText() const
{
  return QString("<html>") +
         tr("Erase from current segment with a round brush.<p><ul style=\"margin: 0\"><li><b>Left-button "
            "drag-and-drop:</b> erase from segment around the mouse pointer.<li><b>Shift + mouse wheel</b> or <b>+/- "
            "keys:</b> adjust brush size.<li><b>Ctrl + mouse wheel:</b> slice view zoom in/out.</ul><p>Editing is "
            "available both in slice and 3D views.<p>");
}

qTarnelSegmentEditorAbstractEffect* qTarnelSegmentEditorEraseEffect::clone()
{
  return new qTarnelSegmentEditorEraseEffect();
}
