#ifndef qKSDLExpandingWebView_p_h
#define qKSDLExpandingWebView_p_h

//  This file is not part of the public interface of the library.

#include "qKSDLExpandingWebView.h"

#include <ctkVTKObject.h>

#include <QObject>

class qKSDLExpandingWebViewPrivate : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLExpandingWebView);

protected:
  qKSDLExpandingWebView* const q_ptr;

public:
  explicit qKSDLExpandingWebViewPrivate(qKSDLExpandingWebView& object);
  void init();
  /// Moves the batch observations from the scene held to \a scene.
  void setKSDLScene(vtkKSDLScene* scene);

  /// Not owned.
  vtkKSDLScene* KSDLScene = nullptr;

private Q_SLOTS:
  void startProcessing();
  void endProcessing();
};

#endif
