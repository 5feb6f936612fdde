-- The file list on a folder: line texts and columns, every Sorted order, the attribute filters and
-- Pattern (directory lines too), a missing Path, FindString, column widths, and the range errors.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local fixture = dofile(here .. "support/filelist_fixture.lua")
local dir = fixture.make(check.scratch("files"))

local f = app.form{name = "Files", width = 6000, height = 4000}
local l = f:add("KVFL200.KvFileListCtrl.1", "List1", {left = 0, top = 0, width = 5500, height = 3500})
f:show()
local changes = 0
function List1_ChangePath() changes = changes + 1 end

l.Drive = false
l.Sorted = 2
l.Path = dir
check.eq(changes, 1, "ChangePath after the refill")
check.eq(l.Path:sub(1, 3), "C:\\", "a native path is kept in its DOS form")

local function lines()
  local t = {}
  for i = 0, l.ListCount - 1 do t[#t + 1] = l:get("List", i) end
  return t
end
local function names()
  local t = {}
  for i = 0, l.ListCount - 1 do t[#t + 1] = l:get("FileName", i) end
  return table.concat(t, " ")
end

-- Directories first, then files, each by name; "." never, the dangling link never.
check.eq(names(), "[..] [my.dir] [src] .profile. B.TXT a.txt fifo. nine. readme. ro.txt ten.", "Sorted 2")
local date, time = fixture.dateTime()
if date then
  local rows = {
    [1] = "[my\tdir]\t" .. date .. "\t" .. time .. "\t-----\td-----",
    [2] = "[src]\t\t" .. date .. "\t" .. time .. "\t-----\td-----",
    [5] = "a\ttxt\t" .. date .. "\t" .. time .. "\t2\ta-----",
    [8] = "readme\t\t" .. date .. "\t" .. time .. "\t0\ta-----",
  }
  for i, want in pairs(rows) do check.eq(l:get("List", i), want, "line " .. i) end
  check.eq(l:get("FileDate", 5), "03/05/24", "FileDate")
  check.eq(l:get("FileTime", 5), "02:07.09PM", "FileTime without blanks")
end
local columns = {
  {1, "PrimaryFileName", "[my]"}, {1, "FileExtension", "[dir]"}, {2, "FileExtension", "[]"},
  {3, "FileAtt", "ah----"}, {6, "FileAtt", "s-----"}, {9, "FileAtt", "ar----"},
  {7, "FileSize", "9"}, {10, "FileSize", "10"}, {8, "FileExtension", ""}, {0, "FileSize", "-----"},
}
for _, c in ipairs(columns) do check.eq(l:get(c[2], c[1]), c[3], c[2] .. "(" .. c[1] .. ")") end

-- Every order (0 is the enumeration's own and not pinned).
local orders = {
  [1] = ".profile. [..] [my.dir] [src] a.txt B.TXT fifo. nine. readme. ro.txt ten.",
  [3] = "[src] [..] [my.dir] fifo. nine. readme. ten. B.TXT .profile. a.txt ro.txt",
  [5] = "[..] [my.dir] [src] fifo. readme. .profile. B.TXT a.txt ro.txt nine. ten.",
  [6] = "[..] [my.dir] [src] B.TXT a.txt nine. readme. ten. .profile. ro.txt fifo.",
}
for sorted, want in pairs(orders) do
  l.Sorted = sorted
  check.eq(names(), want, "Sorted " .. sorted)
end
l.Sorted = 2

-- Filters: each one off in turn.
local filtered = {
  {"Hidden", "[..] [my.dir] [src] B.TXT a.txt fifo. nine. readme. ro.txt ten."},
  {"ReadOnly", "[..] [my.dir] [src] .profile. B.TXT a.txt fifo. nine. readme. ten."},
  {"System", "[..] [my.dir] [src] .profile. B.TXT a.txt nine. readme. ro.txt ten."},
  {"Archive", "[..] [my.dir] [src] .profile. fifo. ro.txt"},
  {"Dir", ".profile. B.TXT a.txt fifo. nine. readme. ro.txt ten."},
}
for _, c in ipairs(filtered) do
  l[c[1]] = false
  check.eq(names(), c[2], c[1] .. " = False")
  l[c[1]] = true
end

-- Pattern filters directory lines too, ignoring case.
local patterns = {
  {"*.TXT", "B.TXT a.txt ro.txt"}, {"*.dir", "[my.dir]"}, {"?EADME", "readme."}, {"*.none", ""},
}
local patternChanges = 0
function List1_ChangePattern() patternChanges = patternChanges + 1 end
for _, c in ipairs(patterns) do
  l.Pattern = c[1]
  check.eq(names(), c[2], "Pattern " .. c[1])
end
check.eq(patternChanges, #patterns, "ChangePattern after each refill")
l.Pattern = "*.*"

-- A missing path, or one naming a file, changes nothing and raises nothing.
local before, count = l.Path, l.ListCount
for _, p in ipairs{dir .. "/nope", dir .. "/a.txt"} do
  l.Path = p
  check.eq(l.Path, before, p .. " ignored")
  check.eq(l.ListCount, count, p .. ": list kept")
end
check.eq(changes, 1, "no ChangePath for an ignored path")

-- Drive lines come first, upper case, five tabs.
l.Drive = true
check.eq(l:get("List", 0), "[-C-]\t\t\t\t\t", "drive line of C:")
check.eq(l:get("FileName", 0), "[-C-]", "FileName of a drive line")
l.Drive = false

-- FindString searches after FoundString, ignoring case, and wraps.
l.FoundString = -1
local found = {}
for _ = 1, 3 do
  l.FindString = "R"
  found[#found + 1] = l.FoundString
end
check.eq(table.concat(found, ","), "8,9,8", "FindString r: readme, ro.txt, then readme again")
l.FindString = "zzz"
check.eq(l.FoundString, -1, "nothing found")

-- Column widths: a set survives until the next refill, which resets columns 0 to 6.
l:set("ColumnWidth", 5, 20)
check.eq(l:get("ColumnWidth", 5), 20, "ColumnWidth(5) set")
l.ShowFDate = false
check.eq(l:get("ColumnWidth", 5), 8, "the refill resets column 5")
check.eq(l:get("ColumnWidth", 2), 8, "a hidden column reads 0 as 8")
check.eq(l:get("FileDate", 5) ~= "", true, "a hidden column keeps its text")
l.ShowFDate = true
check.eq(l:get("ColumnWidth", 0), 8, "the name column is at least 8")
check.eq(l:get("ColAlignment", 3), 1, "time right-aligned")

-- A general tabbed list: add, replace, remove, user data.
l.FileList = false
check.eq(l.ListCount, 0, "FileList False empties the list")
check.eq(l:get("FileName", 0), "", "no names without FileList")
l:AddItem("one\tx", 0)
l:AddItem("zero", 0)
check.eq(table.concat(lines(), "|"), "one\tx|zero", "a sorted style appends")
l.Sorted = 0
check.eq(l.ListCount, 0, "Sorted re-creates the list")
l:AddItem("one\tx", 0)
l:AddItem("zero", 0)
l:AddItem("two", 2)
check.eq(table.concat(lines(), "|"), "zero|one\tx|two", "AddItem inserts at the index")
check.eq(l.LastAdded, 2, "LastAdded")
l:set("UserData", 1, 77)
check.eq(l:get("UserData", 1), 77, "UserData")
l:set("List", 1, "uno")
check.eq(table.concat(lines(), "|"), "zero|uno|two", "List replaces a line")
l:set("List", 3, "three")
check.eq(table.concat(lines(), "|"), "zero|uno|two|three", "List at ListCount appends")
l:RemoveItem(0)
check.eq(table.concat(lines(), "|"), "uno|two|three", "RemoveItem")
check.eq(l:get("List", 9), "", "List past the end reads empty")
check.eq(l:get("List", -1), "", "List(-1) reads empty")

-- Range errors change nothing.
local refused = {
  {function() l:set("ColumnWidth", 31, 5) end, 381, "ColumnWidth(31)"},
  {function() return l:get("ColumnWidth", -1) end, 381, "ColumnWidth(-1)"},
  {function() l:set("ColumnWidth", 0, 1025) end, 380, "ColumnWidth 1025"},
  {function() l:set("ColumnWidth", 0, -1) end, 380, "ColumnWidth -1"},
  {function() l:set("ColAlignment", 0, 3) end, 380, "ColAlignment 3"},
  {function() return l:get("ColAlignment", 31) end, 381, "ColAlignment(31)"},
  {function() l.Sorted = 7 end, 380, "Sorted 7"},
  {function() l.FoundString = -2 end, 380, "FoundString -2"},
  {function() l.WindowState = 3 end, 380, "WindowState 3"},
  {function() l.FontStyle = 5 end, 380, "FontStyle 5"},
  {function() l.BevelStyleInner = 2 end, 380, "BevelStyleInner 2"},
  {function() l.DividerStyle = 5 end, 380, "DividerStyle 5"},
  {function() l.TitleHeight = -1 end, 380, "TitleHeight -1"},
  {function() l.BorderStyle = 2 end, 380, "BorderStyle 2"},
  {function() l.Pattern = "1234567890123" end, 380, "Pattern of 13 characters"},
  {function() l.Path = "C:\\" .. string.rep("x", 258) end, 380, "Path of 261 characters"},
  {function() l:RemoveItem(3) end, 381, "RemoveItem(ListCount)"},
  {function() l:AddItem("x", 4) end, 381, "AddItem past ListCount"},
  {function() l:AddItem(string.rep("x", 32767), 0) end, 380, "AddItem of 32767 characters"},
  {function() l:set("UserData", 3, 1) end, 381, "UserData(ListCount)"},
  {function() return l:get("Tagged", 3) end, 7, "Tagged(ListCount)"},
  {function() return l:get("FileName", 4) end, 381, "FileName above ListCount"},
  {function() l:set("FileName", 0, "x") end, 383, "FileName is read-only"},
  {function() l.ListCount = 1 end, 383, "ListCount is read-only"},
  {function() return l.FindString end, 394, "FindString is write-only"},
  {function() return l.BorderSave end, 394, "BorderSave cannot be read"},
  {function() l.BorderSave = 0 end, 383, "BorderSave cannot be set"},
}
for _, c in ipairs(refused) do check.errorNumber(c[1], c[2], c[3]) end
check.eq(table.concat(lines(), "|"), "uno|two|three", "the list after the refusals")
check.eq(l:get("FileName", 3), "", "FileName at ListCount reads empty")
check.eq(l.Sorted, 0, "Sorted kept")

-- An overlong title is refused and the old one kept; a title gets its closing tab.
l.Title = "Name\tExt"
check.eq(l.Title, "Name\tExt\t", "a closing tab is added")
check.errorNumber(function() l.Title = string.rep("t", 1025) end, 380, "Title of 1025 characters")
check.eq(l.Title, "Name\tExt\t", "the old title is kept")
f:close()
