#ifndef qTarnelLayoutManager_p_h
#define qTarnelLayoutManager_p_h

//  This file is not part of the public interface of the library.

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelLayoutManager.h"

#include <qKSDLLayoutManager_p.h>

class QTARNELBASEQTGUI_EXPORT qTarnelLayoutManagerPrivate : public qKSDLLayoutManagerPrivate
{
  Q_OBJECT
public:
  explicit qTarnelLayoutManagerPrivate(qTarnelLayoutManager& object);
  ~qTarnelLayoutManagerPrivate() override;

  /// Folder of the Python displayable managers; empty until one is set.
  QString ScriptedDisplayableManagerDirectory;
};

#endif
