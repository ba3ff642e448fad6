#ifndef qTarnelSegmentEditorEraseEffect_h
#define qTarnelSegmentEditorEraseEffect_h

#include "qTarnelSegmentEditorPaintEffect.h"

class qTarnelSegmentEditorEraseEffectPrivate;

/// \brief The "Erase" effect: the Paint effect whose strokes always remove
/// what the brush covers, from the selected segment or (with
/// "EraseAllSegments") from every segment. Brush size, shape and mode are
/// shared with Paint.
class QTARNELSEGMENTATIONSEDITOREFFECTS_EXPORT qTarnelSegmentEditorEraseEffect : public qTarnelSegmentEditorPaintEffect
{
  Q_OBJECT
public:
  typedef qTarnelSegmentEditorPaintEffect Superclass;
  explicit qTarnelSegmentEditorEraseEffect(QObject* parent = nullptr);
  ~qTarnelSegmentEditorEraseEffect() override;

  QIcon icon() override;
  Q_INVOKABLE const QString helpText() const override;
  qTarnelSegmentEditorAbstractEffect* clone() override;

protected:
  QScopedPointer<qTarnelSegmentEditorEraseEffectPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentEditorEraseEffect);
  Q_DISABLE_COPY(qTarnelSegmentEditorEraseEffect);
};

#endif
