#ifndef qTarnelSegmentEditorAbstractLabelEffect_p_h
#define qTarnelSegmentEditorAbstractLabelEffect_p_h

//  This file is not part of the library's interface: it may change from one
//  version to the next.

#include "qTarnelSegmentEditorAbstractLabelEffect.h"

#include <QObject>

class qTarnelSegmentEditorAbstractLabelEffectPrivate : public QObject
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qTarnelSegmentEditorAbstractLabelEffect);

protected:
  qTarnelSegmentEditorAbstractLabelEffect* const q_ptr;

public:
  explicit qTarnelSegmentEditorAbstractLabelEffectPrivate(qTarnelSegmentEditorAbstractLabelEffect& object)
    : q_ptr(&object)
  {
  }
};

#endif
