-- The file list's keys and painting events: Click for a keyboard move in a single-selection list,
-- Page Down's jump, the space bar, TopIndexChange when the first visible line moves, Close hiding
-- the control, and Resize.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")

local f = app.form{name = "Keys", width = 6000, height = 4000}
local l = f:add("KVFL200.KvFileListCtrl.1", "List1", {left = 0, top = 0, width = 4500, height = 1500})
f:show()
l.FileList = false
l.SingleSelect = true
for i = 0, 39 do l:AddItem(("line %02d"):format(i), i) end
local log = {}
for _, event in ipairs{"Click", "Change", "TopIndexChange", "Close", "Resize"} do
  _G["List1_" .. event] = function() log[#log + 1] = event end
end
local function taken()
  local s = table.concat(log, " ")
  log = {}
  return s
end
app.pump()
taken()

app.focus(l)
l.ListIndex = 0
taken()
app.key(l, "press", 0x28) -- Down
check.eq(l.ListIndex, 1, "Down moves the selection")
check.eq(taken(), "Click", "a keyboard move clicks a single-selection list")
app.key(l, "press", 0x20) -- Space
check.eq(taken(), "Click", "the space bar clicks")

app.key(l, "press", 0x22) -- Page Down
check.eq(l.ListIndex > 1, true, "Page Down moves down a page")
check.eq(taken():gsub(" TopIndexChange", ""), "Click", "and clicks (the list scrolled too)")
l.ListIndex = 39
taken()
app.key(l, "press", 0x22)
check.eq(l.ListIndex, 39, "Page Down at the end stays on the last line")
check.eq(taken():gsub(" TopIndexChange", ""), "Change Click", "the end of the list: the jump is set as ListIndex")

l.ListIndex = 0
l.TopIndex = 0
app.pump()
taken()
l.TopIndex = 10
app.pump()
check.eq(l.TopIndex, 10, "TopIndex scrolls")
check.eq(taken(), "TopIndexChange", "the first visible line moved")
app.pump()
check.eq(taken(), "", "no second TopIndexChange without a move")

l.Height = 2000
check.eq(taken(), "Resize", "Resize after a size change")

f:close()
