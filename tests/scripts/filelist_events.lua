-- The file list's events and persistence: Change then Click for a program's selection, Click alone
-- for the user's, one Click per double click across two lists sharing the module's memory of the
-- last Click, and a form that saves and loads its list.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local fixture = dofile(here .. "support/filelist_fixture.lua")
local dir = fixture.make(check.scratch("files"))

local f = app.form{name = "Events", width = 8000, height = 4000}
local a = f:add("KVFL200.KvFileListCtrl.1", "ListA", {left = 0, top = 0, width = 3500, height = 3000})
local b = f:add("KVFL200.KvFileListCtrl.1", "ListB", {left = 4000, top = 0, width = 3500, height = 3000})
f:show()
local log = {}
for _, name in ipairs{"ListA", "ListB"} do
  for _, event in ipairs{"Change", "Click", "DblClick"} do
    _G[name .. "_" .. event] = function() log[#log + 1] = name:sub(-1) .. event end
  end
end
local function taken()
  local s = table.concat(log, " ")
  log = {}
  return s
end
for _, l in ipairs{a, b} do
  l.Drive = false
  l.Sorted = 2
  l.SingleSelect = true
  l.Path = dir
end
taken()

a.ListIndex = 2
check.eq(taken(), "AChange AClick", "ListIndex fires Change, then Click")
check.eq(a.ListIndex, 2, "ListIndex")
check.eq(a.Text, a:get("List", 2), "Text is the current line")
a:set("Tagged", 4, true)
check.eq(taken(), "AChange AClick", "Tagged fires Change, then Click")
check.eq(a.ListIndex, 4, "single selection: Tagged moves the selection")
check.eq(a.SelectedCount, 1, "one selected")

-- The user's clicks: Click alone; a second release on the same line within the double-click time is
-- the double click. The memory is the module's: a click on the other list between them breaks it.
local clicks = {
  {a, 0, "AClick"},
  {b, 100, "BClick"},
  {a, 100, "AClick"},        -- the last Click was B's
  {a, 100, "ADblClick"},     -- same list, same line, in time
  {a, 100, "AClick"},        -- the double click cleared the memory
  {a, 600, "AClick"},        -- too late for a double click
}
for i, c in ipairs(clicks) do
  app.advance(c[2])
  app.mouse(c[1], "click", 30, 5)
  check.eq(taken(), c[3], "click " .. i)
end
check.eq(a.ListIndex, 0, "the clicked line is current")

-- Multiple selection: ListIndex -1 deselects the current line, others stay selected.
a.SingleSelect = false
check.eq(a.SingleSelect, false, "SingleSelect off")
a.ListIndex = 1
a.ListIndex = 3
check.eq(a.SelectedCount, 2, "two selected")
a.ListIndex = -1
check.eq(a.SelectedCount, 1, "the current one deselected")
check.eq(a:get("Tagged", 1), true, "the other stays selected")
a.ExtendedSelect = true
check.eq(a.SingleSelect, false, "ExtendedSelect clears SingleSelect")
a.SingleSelect = true
check.eq(a.ExtendedSelect, false, "SingleSelect clears ExtendedSelect")
taken()

-- Persistence.
local set = {
  Sorted = 5, Pattern = "*.txt", Title = "N\tE\t", TitleHeight = 18, TitleBold = true, DividerStyle = 3,
  VerticalDivider = true, FontStyle = 2, BevelSizeInner = 2, BevelStyleInner = 1, FillColor = 0x00E0FFFF,
  SelectedColor = 0x00800000, HighColor = 0x0000FFFF, ShowFSize = false, Hidden = false, Drive = false,
  MDI = true, ControlBox = true,
}
for name, v in pairs(set) do b[name] = v end
local path = check.scratch("files.frm")
f:save(path)
local text = io.open(path):read("a")
for _, line in ipairs{"Begin KVFL200.KvFileListCtrl.1 ListB", "Sorted = 5", "DividerStyle = 3",
                      "VerticalDivider = -1", "Pattern = \"*.txt\""} do
  check.contains(text, line, "form text")
end
f:close()
local g = app.load(path)
local e = g:find("ListB")
for name, v in pairs(set) do check.eq(e[name], v, "loaded " .. name) end
check.eq(e.Path, b.Path, "loaded Path")
check.eq(e.ListCount, 3, "the loaded list is filled: B.TXT, a.txt, ro.txt")
check.eq(e:get("FileName", 0), "B.TXT", "equal sizes go by name, upper case first")
g:close()
