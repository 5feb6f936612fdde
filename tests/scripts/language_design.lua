-- The language design control: the three ways the application runs (Refresh, LangRefresh, the first
-- paint at run time), array keys, "#CTL" positions of its own form only, failing slots skipped, the
-- slot range and the persisted names.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local rc = check.scratch("design.rc")
local h = assert(io.open(rc, "wb"))
h:write("// test\r\n",
        "\tIDS_EN + 1\t\"One\"\r\n",
        "\tIDS_EN + 2\t\"Two\"\r\n",
        "\tIDS_EN + 3\t\"#CTL,FORM:Loc,CTL:T,Top:120,Left:240,Width:x,Height:600\"\r\n",
        "\tIDS_EN + 4\t\"#CTL,FORM:Other,CTL:T,Top:999,Left:999\"\r\n",
        "\tIDS_EN + 5\t\"Five\"\r\n")
h:close()

local function build()
  local f = app.form{name = "Loc"}
  local L = f:add("ZBLANG.ZbLang1Ctrl.1", "L")
  L.LanguageFile = rc
  L.LanguageID = "EN"
  local T = f:add("QTESTCTL.TestCtlCtrl.1", "T", {left = 0, top = 0, width = 300, height = 300})
  local A = f:add("QTESTCTL.TestCtlCtrl.1", "A", {index = 2})
  local Z = f:add("ZBLANG.ZbLang2Ctrl.1", "Z")
  return f, L, T, A, Z
end

local f, L, T, A, Z = build()
local function bind(slot, control, property, number)
  Z:set("LangControl", slot, control)
  Z:set("LangSource", slot, "L")
  Z:set("LangProperty", slot, property)
  Z:set("LangRC", slot, number)
end
bind(0, "T", "Caption", 1)
bind(1, "A(2)", "Caption", 2)
bind(2, "Nope", "Caption", 5)      -- no such control: skipped
bind(3, "T", "NoSuchProperty", 5)  -- a property the control lacks: skipped
bind(4, "A", "Caption", 5)         -- "A" alone is not the key of an array element
Z:set("LangSavePosition", 5, true)
Z:set("LangSource", 5, "L")
Z:set("LangRCPosition", 5, 3)
Z:set("LangSavePosition", 6, true)
Z:set("LangSource", 6, "L")
Z:set("LangRCPosition", 6, 4)      -- recorded on another form: ignored
bind(511, "A(2)", "Tag", 5)

check.eq(Z.LangRefresh, true, "LangRefresh reads TRUE")
Z:Refresh()
check.eq(T.Caption, "One", "Refresh applies slot 0")
check.eq(A.Caption, "Two", "array element by its key")
check.eq(A.Tag, "Five", "slot 511 applies, on the extender's property")
check.eq(T.Top, 120, "Top from the position entry")
check.eq(T.Left, 240, "Left from the position entry")
check.eq(T.Width, 300, "a value that is no number skips its pair")
check.eq(T.Height, 600, "Height after the skipped pair")

T.Caption = "changed"
Z.LangRefresh = false
check.eq(T.Caption, "One", "a LangRefresh put applies too")

-- A source inside a container control is still on the form: its "#CTL" entries for the form apply.
do
  local f3 = app.form{name = "Loc"}
  local box = f3:add("QHOSTCTL.HostCtlCtrl.1", "Box", {width = 3000, height = 2000})
  local LB = f3:add("ZBLANG.ZbLang1Ctrl.1", "LB", {container = box})
  LB.LanguageFile, LB.LanguageID = rc, "EN"
  local T3 = f3:add("QTESTCTL.TestCtlCtrl.1", "T", {left = 0, top = 0, width = 300, height = 300})
  local Z3 = f3:add("ZBLANG.ZbLang2Ctrl.1", "Z")
  Z3:set("LangSavePosition", 0, true)
  Z3:set("LangSource", 0, "LB")
  Z3:set("LangRCPosition", 0, 3)
  Z3:Refresh()
  check.eq(T3.Top, 120, "position entry through a source inside a container")
  f3:close()
end

-- Indexes: 0 to 511.
check.errorNumber(function() Z:set("LangRC", 512, 1) end, 381, "slot 512")
check.errorNumber(function() return Z:get("LangControl", -1) end, 381, "slot -1")
Z:set("LangRCString", 3, "ignored")
check.eq(Z:get("LangRCString", 3), "", "LangRCString always empty")

-- Saved per slot under the documented names (the source as "LandSource").
local path = check.scratch("design.frm")
T.Caption = "saved"
T.Top = 0
f:save(path)
f:close()
local text = assert(io.open(path, "rb")):read("a")
for _, name in ipairs{"LangControl0", "LandSource0", "LangProperty0", "LangRC0", "LangSavePosition5",
                      "LangRCPosition5", "LangControl511"} do
  check.contains(text, name, "saved name " .. name)
end

-- At run time the application runs once, on the shown form's first paint.
local g = app.load(path)
local T2 = g:find("T")
check.eq(T2.Caption, "saved", "nothing applied before the form is shown")
g:show()
app.pump()
check.eq(T2.Caption, "One", "first paint applied the strings")
check.eq(T2.Top, 120, "and the position")
T2.Caption = "later"
g:find("Z"):Refresh()
check.eq(T2.Caption, "One", "Refresh after load")
check.eq(g:find("Z"):get("LangRC", 1), 2, "slot loaded")
g:close()
