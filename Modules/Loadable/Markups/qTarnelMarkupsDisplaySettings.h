#ifndef qTarnelMarkupsDisplaySettings_h
#define qTarnelMarkupsDisplaySettings_h

class vtkKSDLMarkupsDisplayNode;

/// \brief The default display properties of markups kept in the user
/// settings: 30 keys of the group "Markups", which outlive the running
/// application. The module restores them on each scene it receives and the
/// module panel's "Save to Defaults" writes them; both go through here.
class qTarnelMarkupsDisplaySettings
{
public:
  /// The keys the user settings hold, in order, into \a node (not null);
  /// the properties of the keys that are absent stay as they are.
  static void read(vtkKSDLMarkupsDisplayNode* node);
  /// All 30 keys, in order, from \a node (not null).
  static void write(vtkKSDLMarkupsDisplayNode* node);
};

#endif
