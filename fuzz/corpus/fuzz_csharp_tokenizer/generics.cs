#region Repository
// A repository that creates its own items. http://example.com/repo
public class Repository<T> where T : class, new()
{
    /* needs the new() constraint
       across lines */ public T Create() { return new T(); }
    private int count = 0x1Fa + 12.5e3 - 'c';
    string s = "quoted \"text\"" + @"verbatim";
#if DEBUG
#warning check
#endif
}
#endregion
