#ifndef qTarnelIOOptions_p_h
#define qTarnelIOOptions_p_h

//
//  W A R N I N G
//  -------------
//
// This file is not part of the library's public interface: option widgets
// extend this private part. It may change from version to version.
//

#include "qTarnelBaseQTCoreExport.h"
#include "qTarnelIO.h"

class QTARNELBASEQTCORE_EXPORT qTarnelIOOptionsPrivate
{
public:
  virtual ~qTarnelIOOptionsPrivate() = default;
  qTarnelIO::IOProperties Properties;
  bool Valid = false;
};

#endif
