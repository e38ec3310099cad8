<?xml version="1.0" encoding="UTF-8"?>
<!-- An exported log as one table, with a row for each target and action. LogPage.xsl has the parameters. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="LogPage.xsl"/>

  <xsl:template name="content">
    <table>
      <thead>
        <tr>
          <th>Description</th>
          <th>Status</th>
          <xsl:if test="$IncludeActionType = 1"><th>Action</th></xsl:if>
          <xsl:if test="$IncludeActionStartTime = 1"><th>Start time</th></xsl:if>
          <xsl:if test="$IncludeActionEndTime = 1"><th>End time</th></xsl:if>
          <xsl:if test="$IncludeActionRunTime = 1"><th>Run time</th></xsl:if>
        </tr>
      </thead>
      <xsl:apply-templates select="*"/>
    </table>
  </xsl:template>

  <xsl:template match="actionlist | action">
    <xsl:param name="depth" select="0"/>
    <xsl:if test="not($ErrorsOnly = 1) or self::actionlist or starts-with(@statusText, 'Error')">
      <xsl:variable name="indent" select="concat('padding-left: ', $depth + 0.5, 'em')"/>
      <tbody class="entry">
        <tr>
          <td class="{name()}" style="{$indent}"><xsl:value-of select="@name"/></td>
          <td><xsl:apply-templates select="@statusText"/></td>
          <xsl:call-template name="facts"><xsl:with-param name="element" select="'td'"/></xsl:call-template>
        </tr>
        <xsl:if test="$IncludeOutput = 1 and (message or messagegroup)">
          <tr><td colspan="6" style="{$indent}"><xsl:call-template name="output"/></td></tr>
        </xsl:if>
      </tbody>
    </xsl:if>
    <xsl:apply-templates select="*[self::actionlist or self::action]">
      <xsl:with-param name="depth" select="$depth + 1"/>
    </xsl:apply-templates>
  </xsl:template>
</xsl:stylesheet>
