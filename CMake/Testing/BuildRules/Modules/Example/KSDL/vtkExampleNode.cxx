// Returns the constant 3, whatever happened before the call.
int exampleNode()
{
  return 3;
}
